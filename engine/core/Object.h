#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ClassInfo;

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

    static bool Alive(uint32_t slot, uint32_t gen);

  private:
    uint32_t slot_;
    uint32_t gen_;
};

}  // namespace engine
