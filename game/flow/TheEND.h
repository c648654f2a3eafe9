#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// The ending scene: a last sound, the tape look on the camera, then the scene it names.
class TheEND : public engine::Behaviour {
public:
    std::string LoadLevel;
    engine::Ref<engine::AudioClip> touchSound1;
    engine::Ref<engine::AudioSource> Sound;
    // The VHS filter of the player's camera: a switchable component on the camera's object.
    // Any behaviour serves until the camera filters land; the scene links the filter's object.
    engine::Ref<engine::Behaviour> PlayerCamera;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<TheEND>& c);
};

}  // namespace game
