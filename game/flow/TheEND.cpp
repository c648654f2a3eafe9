/*
 * Plays the ending on a timer: sound and camera filter at six seconds, darkening at eight, and at
 * ten the load of the scene named in LoadLevel.
 */
#include "game/flow/TheEND.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

Sequence TheEND::Start() {
    co_await Wait(6);
    Sound->PlayOneShot(touchSound1, 1);
    PlayerCamera->SetEnabled(true);
    co_await Wait(2);
    FadeInOut::Darken(0.5f);
    co_await Wait(2);
    co_await SceneManager::LoadSceneAsync(LoadLevel);
}

void TheEND::Describe(ClassBuilder<TheEND>& c) {
    c.field("LoadLevel", &TheEND::LoadLevel)
        .field("touchSound1", &TheEND::touchSound1)
        .field("Sound", &TheEND::Sound)
        .field("PlayerCamera", &TheEND::PlayerCamera);
}

}  // namespace game
