/*
 * Stores the first-start choices as preferences, darkens, then loads the main menu.
 */
#include "game/flow/FirstStartLanguage.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

Sequence ChooseFirstLanguage(int language) {
    Prefs::SetInt("seting", 2);
    QualitySettings::SetQualityLevel(4);
    Prefs::SetInt("Sen", 0);
    FadeInOut::Darken(0.5f);
    Prefs::SetInt("NewLeng", language);
    Prefs::SetInt("LengSett", 1);
    // The preferences are written before this wait, so the menu scene finds them set.
    co_await Wait(1);
    co_await SceneManager::LoadSceneAsync("MainMenu");
}

}  // namespace game
