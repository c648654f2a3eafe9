#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// Darkens, waits a second and loads `scene` at once: the menu taps that leave their scene.
engine::Sequence DarkenAndLoad(std::string scene);

// Continue in the menu: on to the continue scene, which opens the stored level.
class ContinueTouch : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    engine::Sequence OnMouseDown();

    static void Describe(engine::ClassBuilder<ContinueTouch>& c);
};

// The new-game prompt: yes begins a new game over the old progress, no returns to the menu.
class ContinueYes : public engine::Behaviour {
  public:
    engine::Sequence OnMouseDown() { return DarkenAndLoad("IntroSinema"); }
};

class ContinueNot : public engine::Behaviour {
  public:
    engine::Sequence OnMouseDown() { return DarkenAndLoad("MainMenu"); }
};

}  // namespace game
