#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"

namespace engine {

class Collider;
struct Collision;

template <class T>
struct ClassOf {
    static inline const ClassInfo* info = nullptr;
};

// Every registered class, by qualified name. Filled once per process by the register functions.
class ClassRegistry {
  public:
    template <class T>
    ClassInfo& Register(std::string name);

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index t) const;
    std::vector<const ClassInfo*> All() const;

    // Class-shared state resets, run by every new run of the game. Adding the same reset again
    // (a subsystem installed into a second run) keeps one.
    void AddStaticReset(void (*reset)()) {
        if (std::find(resets_.begin(), resets_.end(), reset) == resets_.end())
            resets_.push_back(reset);
    }
    void RunStaticResets() const {
        for (auto& r : resets_) r();
    }

    static ClassRegistry& Get();

  private:
    ClassInfo& Add(std::string name, std::type_index t);
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::vector<void (*)()> resets_;
};

inline ClassRegistry& Registry() {
    return ClassRegistry::Get();
}

namespace detail {
template <class T>
concept DescribesItself = requires(ClassBuilder<T>& b) {
    T::Describe(b);
};

// Calls a hook; a hook that returns a Sequence starts it as one.
template <class T, class F>
void CallHook(T* self, F&& f) {
    using R = decltype(f(self));
    if constexpr (std::is_same_v<R, Sequence>)
        StartSequenceOn(self, f(self));
    else
        f(self);
}

template <class T>
void DetectHooks(Hooks& h) {
#define NT_PLAIN_HOOK(Name)                      \
    if constexpr (requires(T & t) { t.Name(); }) \
        h.Name = [](Component* c) { CallHook(static_cast<T*>(c), [](T* s) { return s->Name(); }); };
    NT_PLAIN_HOOK(Awake)
    NT_PLAIN_HOOK(OnEnable)
    NT_PLAIN_HOOK(Start)
    NT_PLAIN_HOOK(Update)
    NT_PLAIN_HOOK(FixedUpdate)
    NT_PLAIN_HOOK(LateUpdate)
    NT_PLAIN_HOOK(OnGUI)
    NT_PLAIN_HOOK(OnDisable)
    NT_PLAIN_HOOK(OnDestroy)
    NT_PLAIN_HOOK(OnPreRender)
    NT_PLAIN_HOOK(OnPostRender)
    NT_PLAIN_HOOK(OnRenderImage)
    NT_PLAIN_HOOK(OnMouseDown)
    NT_PLAIN_HOOK(OnMouseUp)
    NT_PLAIN_HOOK(OnMouseEnter)
    NT_PLAIN_HOOK(OnMouseExit)
#undef NT_PLAIN_HOOK
#define NT_ARG_HOOK(Name, Arg)                                               \
    if constexpr (requires(T & t, Arg a) { t.Name(a); })                     \
        h.Name = [](Component* c, Arg a) {                                   \
            CallHook(static_cast<T*>(c), [&a](T* s) { return s->Name(a); }); \
        };
    NT_ARG_HOOK(OnTriggerEnter, Collider&)
    NT_ARG_HOOK(OnTriggerStay, Collider&)
    NT_ARG_HOOK(OnTriggerExit, Collider&)
    NT_ARG_HOOK(OnCollisionEnter, const Collision&)
    NT_ARG_HOOK(OnCollisionStay, const Collision&)
    NT_ARG_HOOK(OnCollisionExit, const Collision&)
#undef NT_ARG_HOOK
}
}  // namespace detail

template <class T>
ClassInfo& ClassRegistry::Register(std::string name) {
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    ClassInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        info.isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = []() -> Component* { return new T(); };
        detail::DetectHooks<T>(info.hooks);
    } else {
        if constexpr (std::is_default_constructible_v<T>)
            info.createRecord = []() -> void* { return new T(); };
    }
    ClassOf<T>::info = &info;
    if constexpr (detail::DescribesItself<T>) {
        ClassBuilder<T> b(info);
        T::Describe(b);
    }
    return info;
}

std::string PrettyTypeName(const std::type_info& t);

// Registered on first use when no register function named it (test-local classes).
template <class T>
const ClassInfo& InfoOf() {
    if (!ClassOf<T>::info) Registry().Register<T>(PrettyTypeName(typeid(T)));
    return *ClassOf<T>::info;
}

template <class R>
const ClassInfo& RecordInfo() {
    return InfoOf<R>();
}

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(), &InfoOf<T>()));
}

}  // namespace engine
