#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Value.h"

namespace engine {

class Component;
class Collider;
struct Collision;

// Hooks a class defines, detected when it is registered. Null when absent.
struct Hooks {
    using Plain = void (*)(Component*);
    Plain Awake = nullptr, OnEnable = nullptr, Start = nullptr, Update = nullptr,
          FixedUpdate = nullptr, LateUpdate = nullptr, OnGUI = nullptr, OnDisable = nullptr,
          OnDestroy = nullptr, OnPreRender = nullptr, OnPostRender = nullptr,
          OnRenderImage = nullptr, OnMouseDown = nullptr, OnMouseUp = nullptr,
          OnMouseEnter = nullptr, OnMouseExit = nullptr;
    void (*OnTriggerEnter)(Component*, Collider&) = nullptr;
    void (*OnTriggerStay)(Component*, Collider&) = nullptr;
    void (*OnTriggerExit)(Component*, Collider&) = nullptr;
    void (*OnCollisionEnter)(Component*, const Collision&) = nullptr;
    void (*OnCollisionStay)(Component*, const Collision&) = nullptr;
    void (*OnCollisionExit)(Component*, const Collision&) = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    size_t size = 0;  // bytes of the member, to tell which field an address falls in
    std::function<void(void* obj, const FieldSource& src)> read;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
    std::function<const void*(const void* obj)> address;
    // The field's current value; empty for kinds a Value cannot hold (lists, records, events).
    std::function<Value(const void* obj)> get;
};

// A read-only property a script or a tool can read by name (`isPlaying`, `text` ...).
struct PropertyInfo {
    std::string name;
    std::string typeName;  // as a designer reads it: "bool", "float", "string" ...
    std::function<Value(const void* obj)> get;
};

struct MethodInfo {
    std::string name;
    int arity = 0;  // 0, 1 or 2
    bool returnsSequence = false;
    std::string paramType;  // for messages
    // The parameters as a designer reads them: "int", "float", "bool", "string", "vector3",
    // "reference to GameObject" ...
    std::vector<std::string> paramNames;
    // Calls a method of 0 or 1 parameters; false when the argument does not fit its parameter
    // (a method of 2 never fits one argument).
    std::function<bool(Component* self, const Value& arg)> call;
    // Calls the method with up to two arguments (empty Values for the ones not given); false when
    // the count or an argument does not fit. Set for every arity.
    std::function<bool(Component* self, const Value& a, const Value& b)> call2;
};

class ClassInfo {
  public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    bool isBehaviour = false;
    Component* (*create)() = nullptr;
    void* (*createRecord)() = nullptr;
    Hooks hooks;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<PropertyInfo> properties;
    // Puts the class-shared (static) state back to its initial values; run by every new
    // Application. Declared in the class's description (ClassBuilder::sharedReset).
    std::function<void()> sharedReset;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    const PropertyInfo* FindProperty(std::string_view n) const;
    // A field or property of `obj` by name, as a Value; nullopt when there is none of that name.
    std::optional<Value> Read(const void* obj, std::string_view n) const;
    // The name of the field whose storage is at `address` inside `obj`, or empty.
    std::string FieldAt(const void* obj, const void* address) const;
};

}  // namespace engine
