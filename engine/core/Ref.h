#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

// Thrown when a null or destroyed Ref is dereferenced. The engine catches it at every boundary
// (hook, sequence step, listener, broadcast), names the field, component and object, and goes on.
class MissingReference : public std::exception {
  public:
    // `lookup` says what a checked look-up searched and did not find ("no Collider on
    // 'Level/Pause'"); empty for a link that was never set or whose target was destroyed.
    MissingReference(const void* ref, std::string targetType, std::string lookup = {})
        : ref_(ref), targetType_(std::move(targetType)), lookup_(std::move(lookup)) {
        message_ = lookup_.empty() ? "missing reference to a " + targetType_ : lookup_;
    }
    const char* what() const noexcept override { return message_.c_str(); }
    const void* refAddress() const { return ref_; }
    const std::string& targetType() const { return targetType_; }
    const std::string& lookup() const { return lookup_; }

  private:
    const void* ref_;
    std::string targetType_;
    std::string lookup_;
    std::string message_;
};

std::string PrettyTypeName(const std::type_info& t);

namespace detail {
// Failed checked look-ups, interned once per distinct description; ids start at 1.
uint32_t NoteMissingLookup(const std::string& what);
const std::string& MissingLookup(uint32_t id);
}  // namespace detail

// A generation-checked link to an Object. Reads as null once the target is destroyed.
// A Ref made by a checked look-up that found nothing (Ref<T>::Missing) is null too, and when
// it is used it reports what the look-up searched.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) {
        reset(o.get());
        if (!o.ptr_) slot_ = o.slot_;  // keeps a failed look-up's description
    }

    // The null result of a checked look-up; `what` names the object searched and the type.
    static Ref Missing(const std::string& what) {
        Ref r;
        r.slot_ = detail::NoteMissingLookup(what);
        return r;
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->slot();
            gen_ = o->generation();
        } else {
            slot_ = gen_ = 0;
        }
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    bool alive() const { return ptr_ && Object::Alive(slot_, gen_); }
    explicit operator bool() const { return alive(); }
    // Null when missing; never throws.
    T* get() const { return alive() ? ptr_ : nullptr; }
    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }
    T& deref() const {
        if (!alive())
            throw MissingReference(this, PrettyTypeName(typeid(T)),
                                   !ptr_ && slot_ ? detail::MissingLookup(slot_) : std::string());
        return *ptr_;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }

  private:
    template <class U>
    friend class Ref;
    // With a null ptr_, a non-zero slot_ is the id of a failed look-up's description.
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace engine
