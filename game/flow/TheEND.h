#pragma once
#include <string>

#include "engine/Engine.h"
#include "framework/effects/VideoTapeFilter.h"

namespace game {

// The ending scene: a last sound, the tape look on the camera, then the scene it names.
class TheEND : public engine::Behaviour {
  public:
    std::string LoadLevel;
    engine::Ref<engine::AudioClip> touchSound1;
    engine::Ref<engine::AudioSource> Sound;
    // The VHS filter on the player's camera; the scene links the camera's object.
    engine::Ref<framework::VideoTapeFilter> PlayerCamera;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<TheEND>& c);
};

}  // namespace game
