#pragma once
#include <vector>

#include "engine/Engine.h"

namespace framework {

// The touch-look control of the first-person player: a finger that lands in the look area
// (the right half of the screen by default) turns the view by its movement. The look axes
// ("Mouse X", "Mouse Y") add to it, so a mouse or a scripted run can look around too. Each
// frame `lookVector` holds the input scaled by the two rotation sensitivities; the player's
// camera and whatever the player is turning in hand read it.
class TouchLook : public engine::Behaviour {
  public:
    float horizontalSensitivity = 0.43f;
    float verticalSensitivity = 0.33f;
    engine::Rect lookArea{0.5f, 0, 0.5f, 1};  // normalised screen rectangle
    engine::Vec2 lookVector;                  // this frame's look input

    void Update();
    void OnDisable();

    static void Describe(engine::ClassBuilder<TouchLook>& c);

  private:
    std::vector<int> fingers_;  // touches that began in the look area and are still down
};

}  // namespace framework
