#pragma once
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
    MissingReference(const void* ref, std::string targetType)
        : ref_(ref), targetType_(std::move(targetType)) {
        message_ = "missing reference to a " + targetType_;
    }
    const char* what() const noexcept override { return message_.c_str(); }
    const void* refAddress() const { return ref_; }
    const std::string& targetType() const { return targetType_; }

  private:
    const void* ref_;
    std::string targetType_;
    std::string message_;
};

std::string PrettyTypeName(const std::type_info& t);

// A generation-checked link to an Object. Reads as null once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) { reset(o.get()); }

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
        if (!alive()) throw MissingReference(this, PrettyTypeName(typeid(T)));
        return *ptr_;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }

  private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace engine
