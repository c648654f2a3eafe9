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
    // Under the class's C++ name, qualified by its namespace with dots outside the engine's,
    // the framework's and the game's own ("Sensors.VisualSensor").
    template <class T>
    ClassInfo& Register();
    // Under a name that differs from the C++ one.
    template <class T>
    ClassInfo& Register(std::string name);

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index t) const;
    std::vector<const ClassInfo*> All() const;

    // Runs every class's shared reset (ClassBuilder::sharedReset), in registration order; every
    // new Application does.
    void RunStaticResets() const {
        for (const ClassInfo* c : order_)
            if (c->sharedReset) c->sharedReset();
    }

    static ClassRegistry& Get();

  private:
    ClassInfo& Add(std::string name, std::type_index t);
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::vector<const ClassInfo*> order_;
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

// A member named like a hook must be one: public, with the hook's parameters, returning void or
// a Sequence. Anything else (a private hook, `OnTriggerEnter(Collider*)`) is a compile-time error
// at registration instead of a hook the engine never calls. Whether a class declares a member of
// that name at all is found by name lookup, which ignores access: a class deriving from both T and
// a probe with a member of that name finds it ambiguous exactly when T has one.
template <class R>
constexpr bool kHookReturn = std::is_void_v<R> || std::is_same_v<R, Sequence>;

#define NT_HOOK_NAME_PROBE(Name)                        \
    struct NameProbe_##Name {                           \
        int Name;                                       \
    };                                                  \
    template <class T>                                  \
    struct NameProbeOf_##Name : T, NameProbe_##Name {}; \
    template <class T>                                  \
    concept Declares_##Name = !requires {               \
        &NameProbeOf_##Name<T>::Name;                   \
    };
#define NT_PLAIN_HOOK(Name)                                                       \
    NT_HOOK_NAME_PROBE(Name)                                                      \
    template <class T>                                                            \
    void Detect_##Name(Hooks& h) {                                                \
        if constexpr (Declares_##Name<T>) {                                       \
            constexpr bool ok = requires(T & t) {                                 \
                requires kHookReturn<decltype(t.Name())>;                         \
            };                                                                    \
            static_assert(ok, "hook " #Name ": expected a public `void " #Name    \
                              "()` or `engine::Sequence " #Name "()`");           \
            if constexpr (ok)                                                     \
                h.Name = [](Component* c) {                                       \
                    CallHook(static_cast<T*>(c), [](T* s) { return s->Name(); }); \
                };                                                                \
        }                                                                         \
    }
#define NT_ARG_HOOK(Name, Arg)                                                          \
    NT_HOOK_NAME_PROBE(Name)                                                            \
    template <class T>                                                                  \
    void Detect_##Name(Hooks& h) {                                                      \
        if constexpr (Declares_##Name<T>) {                                             \
            constexpr bool ok = requires(T & t, Arg a) {                                \
                requires kHookReturn<decltype(t.Name(a))>;                              \
            };                                                                          \
            static_assert(ok, "hook " #Name ": expected a public `void " #Name "(" #Arg \
                              ")` or `engine::Sequence " #Name "(" #Arg ")`");          \
            if constexpr (ok)                                                           \
                h.Name = [](Component* c, Arg a) {                                      \
                    CallHook(static_cast<T*>(c), [&a](T* s) { return s->Name(a); });    \
                };                                                                      \
        }                                                                               \
    }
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
NT_ARG_HOOK(OnTriggerEnter, Collider&)
NT_ARG_HOOK(OnTriggerStay, Collider&)
NT_ARG_HOOK(OnTriggerExit, Collider&)
NT_ARG_HOOK(OnCollisionEnter, const Collision&)
NT_ARG_HOOK(OnCollisionStay, const Collision&)
NT_ARG_HOOK(OnCollisionExit, const Collision&)
#undef NT_ARG_HOOK
#undef NT_PLAIN_HOOK
#undef NT_HOOK_NAME_PROBE

template <class T>
void DetectHooks(Hooks& h) {
#define NT_DETECT(Name) Detect_##Name<T>(h);
    NT_DETECT(Awake)
    NT_DETECT(OnEnable)
    NT_DETECT(Start)
    NT_DETECT(Update)
    NT_DETECT(FixedUpdate)
    NT_DETECT(LateUpdate)
    NT_DETECT(OnGUI)
    NT_DETECT(OnDisable)
    NT_DETECT(OnDestroy)
    NT_DETECT(OnPreRender)
    NT_DETECT(OnPostRender)
    NT_DETECT(OnRenderImage)
    NT_DETECT(OnMouseDown)
    NT_DETECT(OnMouseUp)
    NT_DETECT(OnMouseEnter)
    NT_DETECT(OnMouseExit)
    NT_DETECT(OnTriggerEnter)
    NT_DETECT(OnTriggerStay)
    NT_DETECT(OnTriggerExit)
    NT_DETECT(OnCollisionEnter)
    NT_DETECT(OnCollisionStay)
    NT_DETECT(OnCollisionExit)
#undef NT_DETECT
}
}  // namespace detail

std::string PrettyTypeName(const std::type_info& t);

template <class T>
ClassInfo& ClassRegistry::Register() {
    return Register<T>(PrettyTypeName(typeid(T)));
}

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

// Registered on first use when no register function named it (test-local classes).
template <class T>
const ClassInfo& InfoOf() {
    if (!ClassOf<T>::info) Registry().Register<T>();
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
