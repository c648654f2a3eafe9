/*
 * Carries out a tap on a quality option: High, for example, sets level 4, stores 2 and shows its
 * look.
 */
#include "game/flow/options/QualityButton.h"

#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

void QualityButtonBase::Choose(QualityStep step) {
    PlayTouchSound(Sound, touchSound);
    QualitySettings::SetQualityLevel(ValuesOf(step).level);
    Prefs::SetInt("seting", ValuesOf(step).seting);
    ShowSelected(step);
}

}  // namespace game
