#include "framework/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "framework/controls/TouchControls.h"
#include "framework/damage/DamageHandler.h"
#include "framework/player/PlayerInput.h"

namespace framework {

void FirstPersonController::Describe(engine::ClassBuilder<FirstPersonController>& c) {
    c.field("characterController", &FirstPersonController::characterController)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("runSpeed", &FirstPersonController::runSpeed)
        .field("controls", &FirstPersonController::controls)
        .property("moving", &FirstPersonController::moving);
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
    if (!walking_) {
        Drive(cc);
        return;
    }
    driving_ = false;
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

namespace framework {

TouchControls* FirstPersonController::FindControls() {
    if (!controls) {
        if (engine::GameObject* root = engine::GameObject::FindWithTag("Panelroot"))
            controls = root->GetComponent<TouchControls>();
    }
    return controls && controls->isActiveAndEnabled() ? controls.get() : nullptr;
}

void FirstPersonController::Drive(engine::CharacterController& cc) {
    engine::Vec2 move{};
    bool run = false;
    auto* input = GetComponent<PlayerInput>();
    auto* health = GetComponent<DamageHandler>();
    const bool dead = health && health->IsDead();  // the dead do not walk
    if (TouchControls* c = FindControls(); c && !dead && (!input || input->allowGameplayInput)) {
        move = c->move();
        run = c->running();
    }
    if (move == engine::Vec2{} || !cc.isActiveAndEnabled()) {
        if (driving_) {
            // As after a walk: a move of nothing, so the player's velocity falls to zero.
            driving_ = false;
            fallSpeed_ = 0;
            if (cc.isActiveAndEnabled()) cc.Move({});
        }
        return;
    }
    driving_ = true;
    engine::Vec3 forward = transform().forward(), right = transform().right();
    forward.y = right.y = 0;
    if (forward.magnitude() > 0) forward = forward * (1 / forward.magnitude());
    if (right.magnitude() > 0) right = right * (1 / right.magnitude());
    const float dt = engine::Time::deltaTime();
    const float speed = run ? runSpeed : walkSpeed;
    fallSpeed_ += engine::Physics::gravity.y * dt;
    cc.Move((right * move.x + forward * move.y) * (speed * dt) +
            engine::Vec3{0, fallSpeed_ * dt, 0});
    if (cc.isGrounded) fallSpeed_ = 0;
}

}  // namespace framework
