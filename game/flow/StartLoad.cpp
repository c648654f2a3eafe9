/*
 * Times the start-up scene and branches on the stored "LengSett": 1 leads to the main menu after
 * six seconds, anything else to the language choice.
 */
#include "game/flow/StartLoad.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

Sequence StartLoad::Start() {
    if (Prefs::GetInt("LengSett") != 1) {
        StartSequence(Len());
        // Len runs on as its own sequence; ending here keeps the main menu from loading over the
        // choice.
        co_return;
    }
    co_await Wait(6);
    co_await SceneManager::LoadSceneAsync("MainMenu");
}

Sequence StartLoad::Len() {
    co_await Wait(6);
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    Developer->SetActive(false);
    LenGUE->SetActive(true);
    FadeInOut::Lighten(0.5f);
}

void StartLoad::Describe(ClassBuilder<StartLoad>& c) {
    c.field("Developer", &StartLoad::Developer)
        .field("LenGUE", &StartLoad::LenGUE)
        .method("Len", &StartLoad::Len);
}

}  // namespace game
