#include "framework/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace framework {

void FirstPersonController::Describe(engine::ClassBuilder<FirstPersonController>& c) {
    c.field("characterController", &FirstPersonController::characterController)
        .field("walkSpeed", &FirstPersonController::walkSpeed);
}

void FirstPersonController::Awake() {
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
}

engine::Vec3 FirstPersonController::velocity() const {
    return characterController ? characterController->velocity : engine::Vec3{};
}

void FirstPersonController::WalkTo(engine::Vec3 target) {
    walkTarget_ = target;
    walking_ = true;
}

void FirstPersonController::StopWalking() {
    if (walking_) settle_ = true;
    walking_ = false;
    fallSpeed_ = 0;
}

float FirstPersonController::HorizontalDistanceTo(engine::Vec3 p) const {
    engine::Vec3 at = transform().position();
    return std::hypot(p.x - at.x, p.z - at.z);
}

void FirstPersonController::Update() {
    // Without a controller the walk waits: the link may come back, or whoever asked gives up.
    if (!characterController) return;
    engine::CharacterController& cc = *characterController;
    if (settle_) {
        // The controller's velocity is what its last move did; a move of nothing makes it zero,
        // so whoever listens for the player's steps hears them stop.
        settle_ = false;
        if (!walking_ && cc.isActiveAndEnabled()) cc.Move({});
    }
    if (!walking_) return;
    const engine::Vec3 at = transform().position();
    const engine::Vec3 to{walkTarget_.x - at.x, 0, walkTarget_.z - at.z};
    const float distance = to.magnitude();
    if (distance <= kArriveDistance) {
        StopWalking();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Never past the target: a long frame would otherwise step over it and back for ever.
    const float step = std::min(walkSpeed * dt, distance);
    fallSpeed_ += engine::Physics::gravity.y * dt;
    cc.Move(to * (step / distance) + engine::Vec3{0, fallSpeed_ * dt, 0});
    if (cc.isGrounded) fallSpeed_ = 0;
    if (HorizontalDistanceTo(walkTarget_) <= kArriveDistance) StopWalking();
}

}  // namespace framework
