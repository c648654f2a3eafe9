/*
 * Carries out the timed scene change that each loader describes as steps.
 */
#include "game/flow/TimedLoader.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

Sequence RunLoader(LoaderSteps steps, std::string scene) {
    if (steps.waitBefore > 0) co_await Wait(steps.waitBefore);
    // The load starts before the second wait, so the two overlap: with a waitAfter of 0.3, a
    // longer load adds only its remainder.
    auto op = SceneManager::LoadSceneAsync(scene);
    if (steps.darkens) FadeInOut::Darken(0.5f);
    if (steps.waitAfter > 0) co_await Wait(steps.waitAfter);
    co_await op;
}

}  // namespace game
