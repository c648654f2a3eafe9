#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// The subsystems of one run, one instance per type, found by type in constant time.
// A subsystem is either made at once (`Emplace`), made on first use (`Factory`: the store is
// only opened when someone asks for it), or owned elsewhere (`Provide`). Owned services are
// destroyed in the reverse order of their making.
class Services {
  public:
    Services() = default;
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The service, or null when it was never made (a factory is not run).
    template <class T>
    T* TryGet() const {
        size_t s = Slot<T>();
        return s < slots_.size() ? static_cast<T*>(slots_[s].ptr) : nullptr;
    }
    // The service, made now if it has a factory; a missing one is a programming error.
    template <class T>
    T& Get() {
        size_t s = Slot<T>();
        if (s < slots_.size()) {
            Entry& e = slots_[s];
            if (e.ptr) return *static_cast<T*>(e.ptr);
            if (e.make) {
                e.make();
                if (e.ptr) return *static_cast<T*>(e.ptr);
            }
        }
        throw std::logic_error(std::string("no service of type ") + typeid(T).name() +
                               " is installed");
    }
    template <class T>
    bool Has() const {
        size_t s = Slot<T>();
        return s < slots_.size() && (slots_[s].ptr || slots_[s].make);
    }

    template <class T, class... A>
    T& Emplace(A&&... args) {
        auto owned = std::make_unique<Holder<T>>(std::forward<A>(args)...);
        T* p = &owned->value;
        owned_.emplace_back(Slot<T>(), std::move(owned));
        At<T>().ptr = p;
        return *p;
    }
    // Made by `make` the first time someone asks for it; `make` returns the new service.
    template <class T>
    void Factory(std::function<std::unique_ptr<T>()> make) {
        At<T>().make = [this, make = std::move(make)] {
            std::unique_ptr<T> made = make();
            T* p = made.get();
            owned_.emplace_back(Slot<T>(), std::make_unique<Adopted<T>>(std::move(made)));
            At<T>().ptr = p;
        };
    }
    template <class T>
    void Provide(T& external) {
        At<T>().ptr = &external;
    }
    // Destroys the owned services, newest first.
    void Clear();

  private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Holder : Base {
        template <class... A>
        explicit Holder(A&&... a) : value(std::forward<A>(a)...) {}
        T value;
    };
    template <class T>
    struct Adopted : Base {
        explicit Adopted(std::unique_ptr<T> p) : value(std::move(p)) {}
        std::unique_ptr<T> value;
    };
    struct Entry {
        void* ptr = nullptr;
        std::function<void()> make;
    };
    static size_t NextSlot();
    template <class T>
    static size_t Slot() {
        static const size_t slot = NextSlot();
        return slot;
    }
    template <class T>
    Entry& At() {
        size_t s = Slot<T>();
        if (s >= slots_.size()) slots_.resize(s + 1);
        return slots_[s];
    }

    std::vector<Entry> slots_;
    std::vector<std::pair<size_t, std::unique_ptr<Base>>> owned_;  // slot, service
};

}  // namespace engine
