#pragma once
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"

namespace engine {

class GameObject;

// A listener bound in the scene: call `method` of the `component` on `target`.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::optional<Value> arg;  // a constant argument replaces the event's own
};

class EventBase {
  public:
    std::vector<PersistentCall> persistent;
    size_t persistentCount() const { return persistent.size(); }

  protected:
    // Runs the scene-bound listeners; `args` are the event's arguments as values.
    void InvokePersistent(const std::vector<PersistentCall>& calls, const Value* args,
                          size_t argCount) const;
};

// An ordered list of listeners raised synchronously, over a snapshot of the list.
template <class... Args>
class Event : public EventBase {
  public:
    using Fn = std::function<void(Args...)>;

    // A code listener; `owner` and `tag` let it be removed again.
    void AddListener(Fn fn, const void* owner = nullptr, std::string tag = {}) {
        listeners_.push_back({owner, std::move(tag), std::move(fn)});
    }
    template <class C>
    void AddListener(C* obj, void (C::*m)(Args...)) {
        listeners_.push_back({obj, MemberTag(m), [obj, m](Args... a) { (obj->*m)(a...); }});
    }
    template <class C>
    void RemoveListener(C* obj, void (C::*m)(Args...)) {
        Remove(obj, MemberTag(m));
    }
    void RemoveListener(const void* owner, const std::string& tag) { Remove(owner, tag); }
    void RemoveListeners(const void* owner) {
        std::erase_if(listeners_, [&](const L& l) { return l.owner == owner; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // Snapshot: listeners added or removed while raising take effect next time.
        auto code = listeners_;
        auto calls = persistent;
        if (!calls.empty()) {
            Value vals[sizeof...(Args) + 1] = {MakeValue(args)...};
            InvokePersistent(calls, vals, sizeof...(Args));
        }
        for (auto& l : code) SafeCall(l, args...);
    }

  private:
    struct L {
        const void* owner;
        std::string tag;
        Fn fn;
    };
    template <class M>
    static std::string MemberTag(M m) {
        std::string s(sizeof(M), '\0');
        std::memcpy(s.data(), &m, sizeof(M));
        return s;
    }
    void Remove(const void* owner, const std::string& tag) {
        std::erase_if(listeners_, [&](const L& l) { return l.owner == owner && l.tag == tag; });
    }
    static void SafeCall(const L& l, Args... args);
    std::vector<L> listeners_;
};

namespace detail {
// Reports an exception thrown by a listener and lets the event go on.
void ReportListenerError(std::exception_ptr e, const void* owner);
}  // namespace detail

template <class... Args>
void Event<Args...>::SafeCall(const L& l, Args... args) {
    try {
        l.fn(args...);
    } catch (...) {
        detail::ReportListenerError(std::current_exception(), l.owner);
    }
}

}  // namespace engine
