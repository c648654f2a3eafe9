#include "framework/player/FirstPersonController.h"

namespace framework {

void FirstPersonController::Describe(engine::ClassBuilder<FirstPersonController>& c) {
    c.field("characterController", &FirstPersonController::characterController);
}

void FirstPersonController::Awake() {
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
}

engine::Vec3 FirstPersonController::velocity() const {
    return characterController ? characterController->velocity : engine::Vec3{};
}

}  // namespace framework
