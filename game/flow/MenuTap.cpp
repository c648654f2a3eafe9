/*
 * Runs the menu taps that leave their scene through one shared fade, wait and load sequence.
 */
#include "game/flow/MenuTap.h"

#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

// The name is taken by value, so the sequence still owns it after the wait.
Sequence DarkenAndLoad(std::string scene) {
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    SceneManager::LoadScene(scene);
}

Sequence ContinueTouch::OnMouseDown() {
    PlayTouchSound(Sound, touchSound);
    return DarkenAndLoad("Continue");
}

void ContinueTouch::Describe(ClassBuilder<ContinueTouch>& c) {
    c.field("touchSound", &ContinueTouch::touchSound).field("Sound", &ContinueTouch::Sound);
}

}  // namespace game
