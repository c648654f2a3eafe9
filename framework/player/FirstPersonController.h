#pragma once
#include "engine/Engine.h"

namespace framework {

class TouchControls;

// The player's controller in the first-person framework. It moves the player through the
// character controller on its object, so what the player does (its velocity) is what that
// controller did in its last move.
class FirstPersonController : public engine::Behaviour {
  public:
    // A walk ends this close to its target, measured on the horizontal plane.
    static constexpr float kArriveDistance = 0.1f;

    // The character controller on this object, looked up when the controller wakes.
    engine::Ref<engine::CharacterController> characterController;
    float walkSpeed = 3;  // metres per second on the horizontal plane while walking
    float runSpeed = 5;   // the same with the run control held
    // The on-screen controls whose move axes walk the player along its facing, while its
    // input component (if any) allows gameplay input and its damage handler (if any) is not
    // dead; the object tagged "Panelroot" when unset.
    engine::Ref<TouchControls> controls;

    // World units per second, vertical part included; zero without a character controller.
    engine::Vec3 velocity() const;

    // Walking or running under the move controls this frame.
    bool moving() const { return driving_; }

    // From this frame's Update on, walks straight toward `target` on the horizontal plane at
    // `walkSpeed`, falling under gravity, until within kArriveDistance of it horizontally. A
    // later call replaces the target. Standing still, the controller moves nothing itself.
    void WalkTo(engine::Vec3 target);
    void StopWalking();
    bool walking() const { return walking_; }
    engine::Vec3 walkTarget() const { return walkTarget_; }
    // From this object to `p`, on the horizontal plane.
    float HorizontalDistanceTo(engine::Vec3 p) const;

    void Awake();
    void Update();

    static void Describe(engine::ClassBuilder<FirstPersonController>& c);

  private:
    void Drive(engine::CharacterController& cc);
    TouchControls* FindControls();

    bool walking_ = false;
    bool driving_ = false;
    bool settle_ = false;  // a walk ended: the next Update tells the controller it stands still
    engine::Vec3 walkTarget_;
    float fallSpeed_ = 0;  // gathered gravity while walking, metres per second (negative: down)
};

}  // namespace framework
