/*
 * Applies a quality step to the scene, the platform and the camera effects, with the numbers taken
 * from the member's profile.
 */
#include "game/flow/options/GlobalSettings.h"

#include "framework/effects/BloomOptimized.h"
#include "framework/effects/ColorGlowFilter.h"

namespace game {

using namespace engine;

void QualityComponent::ApplyStored(const QualityProfile& profile) {
    for (QualityStep step : kQualityStepOrder)
        if (Prefs::GetInt("seting") == ValuesOf(step).seting) Apply(profile, step);
}

void QualityComponent::Apply(const QualityProfile& profile, QualityStep step) {
    // The step doubles as the index into the profile's arrays: Medium is 1, which gives 50 frames
    // in GlobalSettingsG and 60 in GlobalSettingsLL.
    const size_t i = static_cast<size_t>(step);
    Ultra->SetActive(step == QualityStep::Ultra);
    // Relies on the steps being declared in rising order, from Low to Ultra.
    High->SetActive(step >= QualityStep::High);
    QualitySettings::SetQualityLevel(ValuesOf(step).level);
    Application::SetTargetFrameRate(profile.frameRate[i]);
    // The camera must carry the effects it is asked to switch.
    PlayerCamera->GetComponentRef<framework::BloomOptimized>()->SetEnabled(profile.bloom[i]);
    // Without a glow table the filter is never looked up, so that camera need not carry one.
    if (profile.glow)
        PlayerCamera->GetComponentRef<framework::ColorGlowFilter>()->SetEnabled((*profile.glow)[i]);
}

}  // namespace game
