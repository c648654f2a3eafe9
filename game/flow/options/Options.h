#pragma once
#include "engine/Engine.h"

namespace game {

// The options control of the main menu: a tap darkens the screen and, a second later, shows
// the options view in place of the menu view. Its collider is off meanwhile, so the control
// cannot be tapped again during the transition.
class Options : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CAM1;   // the menu view
    engine::Ref<engine::GameObject> CAM2;   // the options view
    engine::Ref<engine::GameObject> Buttn;  // carries the control's collider
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    engine::Sequence OnMouseDown();

    static void Describe(engine::ClassBuilder<Options>& c);
};

}  // namespace game
