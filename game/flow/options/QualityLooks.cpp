#include "game/flow/options/QualityLooks.h"

#include <array>

#include "game/flow/options/RadioDisplay.h"

namespace game {

using namespace engine;

void QualityLooks::ShowSelected(QualityStep step) {
    const std::array<RadioLook, 4> group{
        {{LOWON, LOWOFF}, {MediumON, MediumOFF}, {HIGHON, HIGHONOFF}, {ULTRAON, ULTRAOFF}}};
    ShowRadio(group, static_cast<size_t>(step));
}

void QualityLooks::ShowStored() {
    // Highest "seting" first, as the stored values run from 4 (Low) down to 1 (Ultra).
    for (QualityStep step : kQualityStepOrder)
        if (Prefs::GetInt("seting") == ValuesOf(step).seting) ShowSelected(step);
}

}  // namespace game
