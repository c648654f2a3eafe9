/*
 * Describes the controller to physics as an upright capsule and hands each move to the physics
 * world, which sweeps it and writes the outcome back. SimpleMove adds gravity on top of Move.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"

namespace engine {

void CharacterController::Describe(ClassBuilder<CharacterController>& c) {
    c.field("center", &CharacterController::center)
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

// Does not go through BaseShape, so isTrigger is not copied into the description.
detail::ShapeDesc CharacterController::physicsShape() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.upright = true;
    d.direction = 1;
    d.center = center;
    d.radius = radius;
    d.height = height;
    return d;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    return Runtime::Current().Get<PhysicsWorld>().MoveController(*this, motion);
}

// Ignores speed.y; gravity gathers in fallSpeed_ until a move ends grounded. From rest with
// gravity -9.81 and dt 0.02, fallSpeed_ becomes -0.1962 and the step down is 0.003924.
bool CharacterController::SimpleMove(Vec3 speed) {
    float dt = Time::deltaTime();
    fallSpeed_ += Physics::gravity.y * dt;
    Move(Vec3{speed.x, 0, speed.z} * dt + Vec3{0, fallSpeed_ * dt, 0});
    if (isGrounded) fallSpeed_ = 0;
    return isGrounded;
}

}  // namespace engine
