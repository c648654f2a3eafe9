/*
 * Chooses at compile time how a C++ member type is read from a scene value, copied during cloning
 * and named. Basic types, maths types and enums are copied by assignment, while links, vectors,
 * records and events have copiers that can redirect pointers to cloned objects. Containers and
 * records recurse into the traits of their contents, so a vector of records holding links works
 * without extra code. Work that does not depend on the template type is handed to the detail
 * functions. A new field type needs a specialization with Name, Read and Copy.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

// A set of layers; scenes write it as a list of layer names (or a number).
struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    // Both conversions are implicit, so a mask can be used directly in bitwise expressions and
    // assigned from their result.
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

class ClassInfo;
template <class T>
class ClassBuilder;

// Enums describe their names with a free function found by lookup:
//   constexpr auto EnumNames(DoorState) { return std::array{std::pair{"Open", DoorState::Open},
//   ...}; }
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    // The call is only checked for validity, not run. Lookup goes by the argument's type, so the
    // function must live in the enum's own namespace.
    EnumNames(e);
};

// Records are plain structs with `static void Describe(ClassBuilder<R>&)`.
template <class R>
concept Record = !std::is_base_of_v<Object, R> && requires(ClassBuilder<R> & b) {
    // Deriving from Object rules a type out even if it has a matching Describe, so such classes
    // are not read inline as records.
    R::Describe(b);
};

// Only declared here. Code that reads or copies a record field also needs the definition, which
// comes with Registry.h.
template <class R>
const ClassInfo& RecordInfo();

// How one C++ member type is read from a scene and copied when instantiating.
template <class T, class Enable = void>
struct FieldTraits {
    // The condition depends on T so that it fails only when an unsupported type is actually used;
    // a plain false could be rejected as soon as the template is parsed.
    static_assert(sizeof(T) == 0, "no scene representation for this field type");
};

// Base for types that hold no pointers into the hierarchy; the clone context is accepted only to
// match the common signature and is ignored.
template <class T>
struct CopyByValue {
    static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : CopyByValue<bool> {
    static constexpr const char* Name() { return "bool"; }
    static void Read(bool& out, const FieldSource& s);
};
template <>
struct FieldTraits<int> : CopyByValue<int> {
    static constexpr const char* Name() { return "int"; }
    static void Read(int& out, const FieldSource& s);
};
template <>
struct FieldTraits<float> : CopyByValue<float> {
    static constexpr const char* Name() { return "float"; }
    static void Read(float& out, const FieldSource& s);
};
template <>
struct FieldTraits<double> : CopyByValue<double> {
    static constexpr const char* Name() { return "float"; }
    static void Read(double& out, const FieldSource& s);
};
template <>
struct FieldTraits<std::string> : CopyByValue<std::string> {
    static constexpr const char* Name() { return "string"; }
    static void Read(std::string& out, const FieldSource& s);
};
template <>
struct FieldTraits<Vec2> : CopyByValue<Vec2> {
    static constexpr const char* Name() { return "vector2"; }
    static void Read(Vec2& out, const FieldSource& s);
};
template <>
struct FieldTraits<Vec3> : CopyByValue<Vec3> {
    static constexpr const char* Name() { return "vector3"; }
    static void Read(Vec3& out, const FieldSource& s);
};
template <>
struct FieldTraits<Quat> : CopyByValue<Quat> {
    static constexpr const char* Name() { return "rotation"; }
    static void Read(Quat& out, const FieldSource& s);
};
template <>
struct FieldTraits<Color> : CopyByValue<Color> {
    static constexpr const char* Name() { return "colour"; }
    static void Read(Color& out, const FieldSource& s);
};
template <>
struct FieldTraits<Rect> : CopyByValue<Rect> {
    static constexpr const char* Name() { return "rect"; }
    static void Read(Rect& out, const FieldSource& s);
};
template <>
struct FieldTraits<LayerMask> : CopyByValue<LayerMask> {
    static constexpr const char* Name() { return "layer mask"; }
    static void Read(LayerMask& out, const FieldSource& s);
};

// Covers enums that have an EnumNames function; any other enum ends at the static_assert in the
// primary template.
template <DescribedEnum E>
struct FieldTraits<E> : CopyByValue<E> {
    static constexpr const char* Name() { return "enum"; }
    static void Read(E& out, const FieldSource& s) {
        // The value passed only selects the overload by its type; the table returned is the same
        // for each enumerator.
        auto names = EnumNames(E{});
        if (s.isString()) {
            auto v = s.asString();
            // Matching is exact and case-sensitive, and the first entry wins if two share a name.
            for (auto& [n, e] : names)
                if (v == n) {
                    out = e;
                    return;
                }
            std::string all;
            // Lists the accepted names in table order, such as Open, Closed, so the message itself
            // shows what to write.
            for (auto& [n, e] : names) all += (all.empty() ? "" : ", ") + std::string(n);
            s.Fail("unknown value \"" + v + "\" (expected one of " + all + ")");
        }
        // A whole number is taken as the underlying value and is not looked up in the name table.
        if (s.isInteger()) {
            out = static_cast<E>(s.asInteger());
            return;
        }
        s.Fail("expected an enum name, got " + s.Kind());
    }
};

namespace detail {
GameObject* ReadObjectLink(const FieldSource& s);
Object* ReadAssetLink(const FieldSource& s, const std::type_info& type, const char* typeName);
[[noreturn]] void FailMissingComponent(const FieldSource& s, const std::string& id,
                                       const std::type_info& type);
}  // namespace detail

class Component;

// One template serves three kinds of link, chosen by T: a game object by id, a component by the id
// of the object that carries it, and anything else as an asset by name.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* Name() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object link";
        else if constexpr (std::is_base_of_v<Component, T>)
            return "component link";
        else
            return "asset";
    }
    static void Read(Ref<T>& out, const FieldSource& s) {
        // Null and an empty string both clear the link. This has to come first, because the
        // lookups below treat an unresolved name as an error.
        if (s.isNull() || (s.isString() && s.asString().empty())) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = detail::ReadObjectLink(s);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* go = detail::ReadObjectLink(s);
            // The scene gives only the object's id, so the component is picked by type. If it is
            // absent, the error names both the object and the wanted type.
            T* c = go->GetComponent<T>();
            if (!c) detail::FailMissingComponent(s, s.asString(), typeid(T));
            out = c;
        } else {
            // The cast is unchecked and relies on the typeid passed to the lookup.
            out = static_cast<T*>(detail::ReadAssetLink(s, typeid(T), Name()));
        }
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
        // Objects and components are redirected to their clones, or kept if they lie outside the
        // cloned hierarchy. Assets are shared between original and copy.
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>)
            dst = ctx.Remap(src.get());
        else
            dst = src;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* Name() { return "array"; }
    static void Read(std::vector<T>& out, const FieldSource& s) {
        if (!s.isArray()) s.Fail(std::string("expected an array, got ") + s.Kind());
        // Elements start default-constructed and are filled in place. The finished vector replaces
        // the old contents only at the end, so a failing element leaves the field as it was.
        std::vector<T> v(s.size());
        for (size_t i = 0; i < v.size(); ++i) {
            auto saved = s.ctx().field;
            // Adds the index to the error location, so the third element of points is reported as
            // points[2]. The path is restored after each element, otherwise indices would pile up.
            s.ctx().field = saved + "[" + std::to_string(i) + "]";
            FieldTraits<T>::Read(v[i], s.at(i));
            s.ctx().field = saved;
        }
        out = std::move(v);
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CloneContext& ctx) {
        // Resizing also drops surplus elements of dst. Each element then goes through its own
        // traits, since assigning the whole vector would leave links pointing at the originals.
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
    }
};

namespace detail {
// These take the record as an untyped pointer with its ClassInfo, so one compiled body serves all
// record types. The pointer and the info must describe the same type.
void ReadRecord(void* obj, const ClassInfo& info, const FieldSource& s);
void CopyRecord(void* dst, const void* src, const ClassInfo& info, CloneContext& ctx);
void ReadPersistentCalls(EventBase& ev, const FieldSource& s);
void CopyPersistentCalls(EventBase& dst, const EventBase& src, CloneContext& ctx);
}  // namespace detail

template <Record R>
struct FieldTraits<R> {
    static constexpr const char* Name() { return "record"; }
    static void Read(R& out, const FieldSource& s) { detail::ReadRecord(&out, RecordInfo<R>(), s); }
    static void Copy(R& dst, const R& src, CloneContext& ctx) {
        detail::CopyRecord(&dst, &src, RecordInfo<R>(), ctx);
    }
};

// Matches the event base itself and types derived from it; only the persistent bindings are read
// or copied.
template <class E>
requires std::is_base_of_v<EventBase, E>
struct FieldTraits<E> {
    static constexpr const char* Name() { return "event list"; }
    static void Read(E& out, const FieldSource& s) { detail::ReadPersistentCalls(out, s); }
    static void Copy(E& dst, const E& src, CloneContext& ctx) {
        detail::CopyPersistentCalls(dst, src, ctx);
    }
};

}  // namespace engine
