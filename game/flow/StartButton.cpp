/*
 * Chooses where the new-game control leads by the stored "CON" value: 0 goes to the intro, 1 to
 * the prompt. Both sequences play the touch sound, darken, wait a second and load, and differ only
 * in the scene.
 */
#include "game/flow/StartButton.h"

#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

void StartButton::OnMouseDown() {
    // Two fresh reads: any value but 0 and 1 does nothing.
    if (Prefs::GetInt("CON") == 1) StartSequence(StopLoad());
    // "CON" becomes 1 when a level writer that marks a game as started runs, which sends later
    // taps to StopLoad instead.
    if (Prefs::GetInt("CON") == 0) StartSequence(StartLoad());
}

Sequence StartButton::StartLoad() {
    PlayTouchSound(Sound, touchSound);
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    co_await SceneManager::LoadSceneAsync("IntroSinema");
}

Sequence StartButton::StopLoad() {
    PlayTouchSound(Sound, touchSound);
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    co_await SceneManager::LoadSceneAsync("ContinueStop");
}

void StartButton::Describe(ClassBuilder<StartButton>& c) {
    c.field("touchSound", &StartButton::touchSound)
        .field("Sound", &StartButton::Sound)
        .method("StartLoad", &StartButton::StartLoad)
        .method("StopLoad", &StartButton::StopLoad);
}

}  // namespace game
