/*
 * Backs the in-level quality options, storing a choice and then showing it from the same step.
 */
#include "game/flow/options/SettingsGlobal.h"

namespace game {

using namespace engine;

void SettingsGlobal::Choose(QualityStep step) {
    // Stored numbers run against the step order: Low, step 0, is stored as 4 and Ultra, step 3, as
    // 1.
    Prefs::SetInt("seting", ValuesOf(step).seting);
    ShowSelected(step);
}

void SettingsGlobal::Describe(ClassBuilder<SettingsGlobal>& c) {
    DescribeLooks(c);
    c.method("LOW", &SettingsGlobal::LOW)
        .method("MEDIUM", &SettingsGlobal::MEDIUM)
        .method("HIGTHS", &SettingsGlobal::HIGTHS)
        .method("ULTRA", &SettingsGlobal::ULTRA);
}

}  // namespace game
