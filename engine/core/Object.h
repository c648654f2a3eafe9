#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ClassInfo;

namespace detail {
// The generation of every object slot, as Object::Alive reads it: every Ref check is this
// compare, inline. Kept in step with the slot table whenever the table grows.
struct SlotGenerations {
    const uint32_t* data = nullptr;
    size_t size = 0;
};
extern SlotGenerations g_slotGenerations;
}  // namespace detail

// Base of everything a Ref can point at: game objects, components and assets.
// Each object owns a slot in a process-wide generation table; destroying the object bumps the
// generation, so every Ref to it reads as null from then on.
class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    int GetInstanceID() const { return static_cast<int>(slot_) + 1; }

    // The descriptor of this object's registered class (null for unregistered types).
    virtual const ClassInfo* classInfo() const { return nullptr; }

    static bool Alive(uint32_t slot, uint32_t gen) {
        const detail::SlotGenerations& g = detail::g_slotGenerations;
        return slot < g.size && g.data[slot] == gen;
    }

  private:
    uint32_t slot_;
    uint32_t gen_;
};

}  // namespace engine
