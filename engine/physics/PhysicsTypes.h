#pragma once
// The value types of the physics layer: query results, contact reports, force modes, flags.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// What one side of a contact is told about the other.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other's body, if it has one
    // The other's velocity minus the receiver's, at the contact, taken before the step that made
    // the contact (so an impact still shows its speed after the solver has stopped it).
    Vec3 relativeVelocity;
    std::vector<Vec3> contacts;  // world points
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
constexpr auto EnumNames(QueryTriggerInteraction) {
    return std::array{std::pair{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                      std::pair{"Ignore", QueryTriggerInteraction::Ignore},
                      std::pair{"Collide", QueryTriggerInteraction::Collide}};
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
constexpr auto EnumNames(ForceMode) {
    return std::array{std::pair{"Force", ForceMode::Force},
                      std::pair{"Acceleration", ForceMode::Acceleration},
                      std::pair{"Impulse", ForceMode::Impulse},
                      std::pair{"VelocityChange", ForceMode::VelocityChange}};
}

// Which sides a CharacterController touched during its last Move.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

namespace detail {
// The shape a collider asks the physics world for, in its own frame and before scale.
// Compared field by field to notice edits made by game code.
struct ShapeDesc {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    bool isTrigger = false;
    bool upright = false;   // ignores the object's rotation (character controllers)
    uint8_t direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    Vec3 center;
    Vec3 size;  // boxes
    float radius = 0;
    float height = 0;
    bool operator==(const ShapeDesc&) const = default;
};
}  // namespace detail

}  // namespace engine
