#pragma once
#include "engine/Engine.h"

namespace framework {

// A full-screen effect on a camera that the game only switches on and off. Headless nothing is
// drawn; the switch shows in the trace ("filter", camera object, "on"/"off") so a run's
// timeline tells when the player's view changed.
class CameraEffect : public engine::Behaviour {
  public:
    void OnEnable();
    void OnDisable();
};

}  // namespace framework
