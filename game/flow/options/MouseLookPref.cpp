/*
 * Copies one row of the sensitivity table to the touch-look control: at start the row matching the
 * stored value, later the row an option picks.
 */
#include "game/flow/options/MouseLookPref.h"

#include "framework/look/TouchLook.h"

namespace game {

using namespace engine;

void MouseLookPref::Start() {
    // Absent reads as 0, so a fresh store applies the Default row.
    for (const SensitivityStep& step : kSensitivitySteps)
        if (Prefs::GetInt("Sen") == step.sen) SetSensitivity(step);
}

void MouseLookPref::SetSensitivity(const SensitivityStep& step) {
    // Player must have a TouchLook in its hierarchy, as both values are written straight to it.
    Ref<framework::TouchLook> look = Player->GetComponentInChildrenRef<framework::TouchLook>(true);
    look->horizontalSensitivity = step.horizontal;
    look->verticalSensitivity = step.vertical;
}

void MouseLookPref::Choose(const SensitivityStep& step) {
    // Applied and then stored, so the next Start finds the same row: Medium sets 0.53 and 0.4 and
    // stores 2.
    SetSensitivity(step);
    Prefs::SetInt("Sen", step.sen);
}

void MouseLookPref::Describe(ClassBuilder<MouseLookPref>& c) {
    c.field("Player", &MouseLookPref::Player)
        .method("Deff", &MouseLookPref::Deff)
        .method("Low", &MouseLookPref::Low)
        .method("Medium", &MouseLookPref::Medium)
        .method("High", &MouseLookPref::High);
}

}  // namespace game
