#pragma once
#include "engine/Engine.h"

namespace framework {

// The player's controller in the first-person framework. It moves the player through the
// character controller on its object, so what the player does (its velocity) is what that
// controller did in its last move.
class FirstPersonController : public engine::Behaviour {
public:
    // The character controller on this object, looked up when the controller wakes.
    engine::Ref<engine::CharacterController> characterController;

    // World units per second, vertical part included; zero without a character controller.
    engine::Vec3 velocity() const;

    void Awake();

    static void Describe(engine::ClassBuilder<FirstPersonController>& c);
};

}  // namespace framework
