#pragma once
#include "engine/Engine.h"

namespace game {

// The menu's new-game control: straight into the intro, or first to the prompt when a game
// has already been started.
class StartButton : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void OnMouseDown();
    engine::Sequence StartLoad();
    engine::Sequence StopLoad();

    static void Describe(engine::ClassBuilder<StartButton>& c);
};

}  // namespace game
