#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule that moves only when told to, sliding along what it touches. It stays upright
// whatever its object's rotation. Other colliders see it as a moving collider: it sets off
// triggers and answers queries.
class CharacterController : public Collider {
  public:
    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;    // degrees; steeper ground is a wall
    float stepOffset = 0.3f;  // ledges up to this height are climbed
    float skinWidth = 0.08f;  // the gap kept to what it touches
    float minMoveDistance = 0.001f;

    // Set by Move.
    Vec3 velocity;  // what the last Move really did, per second of game time
    bool isGrounded = false;
    CollisionFlags collisionFlags = CollisionFlags::None;

    // Moves by `motion` (world units), sliding along non-trigger colliders.
    CollisionFlags Move(Vec3 motion);
    // Moves at `speed` (units per second, horizontal) with gravity. True when grounded.
    bool SimpleMove(Vec3 speed);

    detail::ShapeDesc physicsShape() const override;
    static void Describe(ClassBuilder<CharacterController>& c);

  private:
    friend class detail::PhysicsImpl;
    float fallSpeed_ = 0;  // SimpleMove's gathered gravity
};

}  // namespace engine
