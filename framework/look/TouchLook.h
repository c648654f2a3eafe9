#pragma once
#include <vector>

#include "engine/Engine.h"

namespace framework {

class TouchControls;

// The touch-look control of the first-person player: a finger on the look area turns the view
// by its movement. The look axes ("Mouse X", "Mouse Y") add to it, so a mouse or a scripted run
// can look around too. Each frame `lookVector` holds the input scaled by the two rotation
// sensitivities; the player's camera and whatever the player is turning in hand read it.
//
// The fingers are the on-screen controls' (`controls`: when unset, the TouchControls on the
// object tagged "Panelroot" as the scene starts): the finger on their look area, and not one on a
// button lying over it, is the one that looks. Only where there are no such controls does a finger
// that lands in `lookArea` (the right half of the screen by default) look.
class TouchLook : public engine::Behaviour {
  public:
    float horizontalSensitivity = 0.43f;
    float verticalSensitivity = 0.33f;
    engine::Rect lookArea{0.5f, 0, 0.5f, 1};  // normalised screen rectangle, without controls
    engine::Ref<TouchControls> controls;
    engine::Vec2 lookVector;  // this frame's look input

    void Start();
    void Update();
    void OnDisable();

    static void Describe(engine::ClassBuilder<TouchLook>& c);

  private:
    engine::Vec2 OwnFingers();
    std::vector<int> fingers_;  // touches that began in the look area and are still down
};

}  // namespace framework
