/*
 * Carries one loosely typed argument from a sender to a typed parameter. MakeValue or a
 * constructor packs it into the variant, and ValueAs unpacks it as the type the receiver declares.
 * Conversions are narrow: an int may become a bool or a floating-point value, but a float never
 * becomes an int.
 */
#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// The argument of a broadcast, a delayed call or an event binding.
struct Value {
    using Storage = std::variant<std::monostate, int, float, bool, std::string, Vec3, Object*>;
    Storage v;

    Value() = default;
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    Value(bool b) : v(b) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and beats one through std::string.
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Vec3 p) : v(p) {}
    Value(Object* o) : v(o) {}

    bool empty() const { return std::holds_alternative<std::monostate>(v); }
    std::string ToString() const;
};

// Converts a Value into a parameter of type P; nullopt when it does not fit.
template <class P>
std::optional<P> ValueAs(const Value& val) {
    using D = std::remove_cvref_t<P>;
    // Tested before the integral branch because bool is an integral type too; here an int 2 reads
    // as true.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&val.v)) return *b;
        if (auto* i = std::get_if<int>(&val.v)) return *i != 0;
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&val.v)) return static_cast<D>(*i);
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&val.v)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&val.v)) return static_cast<D>(*i);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&val.v)) return *s;
    } else if constexpr (std::is_same_v<D, Vec3>) {
        if (auto* p = std::get_if<Vec3>(&val.v)) return *p;
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
        if (auto* o = std::get_if<Object*>(&val.v)) {
            // A null object fits whatever object pointer type is asked for: the optional then
            // holds nullptr, which differs from the nullopt of a wrong class.
            if (!*o) return static_cast<D>(nullptr);
            if (auto* t = dynamic_cast<D>(*o)) return t;
        }
    } else if constexpr (std::is_lvalue_reference_v<P> && std::is_base_of_v<Object, D>) {
        static_assert(sizeof(P) == 0, "use a pointer parameter for object arguments");
    }
    return std::nullopt;
}

template <class T>
Value MakeValue(T&& t) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<D>) {
        return Value(
            static_cast<Object*>(const_cast<std::remove_const_t<std::remove_pointer_t<D>>*>(t)));
    } else if constexpr (std::is_base_of_v<Object, D>) {
        // Keeps the address, not a copy, so the object must outlive the use of the Value.
        return Value(static_cast<Object*>(const_cast<D*>(&t)));
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<int>(t));
    } else {
        return Value(std::forward<T>(t));
    }
}

}  // namespace engine
