/*
 * Turns C++ member pointers into type-erased entries of a ClassInfo, so that fields, methods and
 * properties can be reached by name. Each entry's lambdas capture the member pointer and cast the
 * object they are given back to T. Values leave through ToValue and arguments come in through
 * ValueAs, which decides whether a call fits. The describing calls return the builder, so a class
 * is described in one chain.
 */
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/sequence/Sequence.h"

namespace engine {

std::string PrettyTypeName(const std::type_info& t);

namespace detail {
SequenceHandle StartSequenceOn(Component* self, Sequence seq);

// A parameter's type as a designer reads it.
template <class P>
std::string ParamName() {
    using D = std::remove_cvref_t<P>;
    // bool has to be tested before the integral case, since it is an integral type too and would
    // read as "int". Enums read as "int" because ToValue also hands them over as ints.
    if constexpr (std::is_same_v<D, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>)
        return "int";
    else if constexpr (std::is_floating_point_v<D>)
        return "float";
    else if constexpr (std::is_same_v<D, std::string>)
        return "string";
    else if constexpr (std::is_same_v<D, Vec3>)
        return "vector3";
    else if constexpr (std::is_pointer_v<D>)
        return "reference to " + PrettyTypeName(typeid(std::remove_cv_t<std::remove_pointer_t<D>>));
    else
        return PrettyTypeName(typeid(D));
}

// A described value as a Value, where a Value can hold it.
template <class M>
Value ToValue(const M& m) {
    using D = std::remove_cvref_t<M>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, double> || std::is_same_v<D, std::string> ||
                  std::is_same_v<D, Vec3>) {
        return Value(m);
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<int>(m));
    } else if constexpr (std::is_integral_v<D>) {
        return Value(static_cast<int>(m));
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_const_t<std::remove_pointer_t<D>>>) {
        // The pointer is stored as a plain Object*, so constness is cast away and the derived type
        // is converted to its base here.
        return Value(
            static_cast<Object*>(const_cast<std::remove_const_t<std::remove_pointer_t<D>>*>(m)));
    } else if constexpr (requires { requires std::is_pointer_v<decltype(m.get())>; }) {
        // Covers handle types whose get() returns a raw pointer. The recursion then takes the
        // pointer branch, so a handle to something not derived from Object ends up as an empty
        // Value.
        return ToValue(m.get());
    } else {
        return Value{};
    }
}
}  // namespace detail

// Fills a class descriptor: fields in declaration order, and the methods that broadcasts,
// event lists and delayed calls can reach by name.
template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Fields are described in the order the class declares them; one out of order is an error
    // at registration naming the class and the field.
    template <class C, class M>
    requires std::is_base_of_v<C, T> ClassBuilder& field(std::string name, M C::*member) {
        // The member may come from a base C; converting it to a member of T first measures
        // inherited and own fields on the same scale, from the start of a T.
        const size_t offset = OffsetOf(static_cast<M T::*>(member));
        // With fields at offsets 8 and 16 already described, one at 12 throws and one at 24
        // passes. The first field has nothing to be compared with.
        if (!info_.fields.empty() && offset < lastOffset_)
            throw std::logic_error("class " + info_.name + ": field '" + name +
                                   "' is described after '" + info_.fields.back().name +
                                   "' but declared before it");
        lastOffset_ = offset;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        f.size = sizeof(M);
        // Converted once to a member of T, so the lambdas below can apply it to a T directly.
        M T::*m = member;
        // The void* must hold the address of the T itself: a cast from void* makes no adjustment,
        // so a pointer to a base at another offset would reach the wrong bytes. The same holds for
        // copy, address and get.
        f.read = [m](void* obj, const FieldSource& s) {
            FieldTraits<M>::Read(static_cast<T*>(obj)->*m, s);
        };
        f.copy = [m](void* dst, const void* src, CloneContext& ctx) {
            FieldTraits<M>::Copy(static_cast<T*>(dst)->*m, static_cast<const T*>(src)->*m, ctx);
        };
        f.address = [m](const void* obj) -> const void* {
            return &(static_cast<const T*>(obj)->*m);
        };
        f.get = [m](const void* obj) { return detail::ToValue(static_cast<const T*>(obj)->*m); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C, class R>
    requires std::is_base_of_v<C, T> ClassBuilder& method(std::string name, R (C::*fn)()) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.arity = 0;
        mi.returnsSequence = std::is_same_v<R, Sequence>;
        // The argument is ignored, so an event that carries a value can still call a method
        // without parameters. call2 is stricter and refuses any argument that is not empty.
        mi.call = [fn](Component* self, const Value&) {
            Invoke(static_cast<T*>(self), fn);
            return true;
        };
        mi.call2 = [fn](Component* self, const Value& a, const Value& b) {
            if (!a.empty() || !b.empty()) return false;
            Invoke(static_cast<T*>(self), fn);
            return true;
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }

    template <class C, class R, class P>
    requires std::is_base_of_v<C, T> ClassBuilder& method(std::string name, R (C::*fn)(P)) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.arity = 1;
        mi.returnsSequence = std::is_same_v<R, Sequence>;
        mi.paramType = typeid(std::remove_cvref_t<P>).name();
        mi.paramNames = {detail::ParamName<P>()};
        mi.call = [fn](Component* self, const Value& arg) {
            // An argument that does not convert to P gives an empty result, and the method is then
            // not run at all.
            auto v = ValueAs<P>(arg);
            if (!v) return false;
            Invoke(static_cast<T*>(self), fn, *v);
            return true;
        };
        mi.call2 = [fn](Component* self, const Value& a, const Value& b) {
            // A second argument is refused before the first is converted, so a call with too many
            // arguments has no effect.
            if (!b.empty()) return false;
            auto v = ValueAs<P>(a);
            if (!v) return false;
            Invoke(static_cast<T*>(self), fn, *v);
            return true;
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }

    // A method of two parameters (a damage handler's amount and position ...).
    template <class C, class R, class P1, class P2>
    requires std::is_base_of_v<C, T> ClassBuilder& method(std::string name, R (C::*fn)(P1, P2)) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.arity = 2;
        mi.returnsSequence = std::is_same_v<R, Sequence>;
        // paramType keeps the raw type names for messages, while paramNames holds the readable
        // ones.
        mi.paramType = std::string(typeid(std::remove_cvref_t<P1>).name()) + ", " +
                       typeid(std::remove_cvref_t<P2>).name();
        mi.paramNames = {detail::ParamName<P1>(), detail::ParamName<P2>()};
        // One argument never fits two parameters, but call is still set, so a caller gets false
        // instead of invoking an empty function.
        mi.call = [](Component*, const Value&) { return false; };
        mi.call2 = [fn](Component* self, const Value& a, const Value& b) {
            // Both arguments are converted before either is checked, so the method runs with two
            // fitting values or not at all.
            auto v1 = ValueAs<P1>(a);
            auto v2 = ValueAs<P2>(b);
            if (!v1 || !v2) return false;
            Invoke(static_cast<T*>(self), fn, *v1, *v2);
            return true;
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }

    // A read-only property: a const member function without parameters.
    template <class C, class R>
    requires std::is_base_of_v<C, T> ClassBuilder& property(std::string name,
                                                            R (C::*getter)() const) {
        PropertyInfo p;
        p.name = std::move(name);
        p.typeName = detail::ParamName<R>();
        // The getter runs anew on each read, so the Value shows the object's state at that moment.
        p.get = [getter](const void* obj) {
            return detail::ToValue((static_cast<const T*>(obj)->*getter)());
        };
        info_.properties.push_back(std::move(p));
        return *this;
    }

    // How the class's shared (static) state goes back to its initial values for a new run.
    ClassBuilder& sharedReset(std::function<void()> reset) {
        // A second call replaces the earlier function; resets do not add up.
        info_.sharedReset = std::move(reset);
        return *this;
    }

    ClassInfo& info() { return info_; }

  private:
    // Where the member lies in a T. Only addresses are formed over the buffer; nothing is read.
    template <class M>
    static size_t OffsetOf(M T::*m) {
        // Aligned raw storage stands in for an object, so T is never constructed and needs no
        // default constructor. A member formed 24 bytes past the start of the storage gives 24.
        alignas(T) static unsigned char storage[sizeof(T)];
        const T* obj = reinterpret_cast<const T*>(storage);
        return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(obj->*m)) - storage);
    }
    // Offset of the last field accepted. It belongs to the builder, not the ClassInfo, so a second
    // builder over the same class starts again from 0.
    size_t lastOffset_ = 0;
    template <class Fn, class... A>
    static void Invoke(T* self, Fn fn, A&&... a) {
        using R = decltype((self->*fn)(std::forward<A>(a)...));
        // A returned Sequence is handed on to be started on the component, since calling the
        // method only yields it. Any other result is dropped.
        if constexpr (std::is_same_v<R, Sequence>) {
            detail::StartSequenceOn(self, (self->*fn)(std::forward<A>(a)...));
        } else {
            (self->*fn)(std::forward<A>(a)...);
        }
    }
    // Must outlive the builder. The stored lambdas capture member pointers and not the builder, so
    // they stay usable after it is gone.
    ClassInfo& info_;
};

}  // namespace engine
