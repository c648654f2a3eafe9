#pragma once
#include <array>
#include <optional>

#include "engine/Engine.h"
#include "game/flow/options/QualitySteps.h"

namespace game {

// What one quality component applies at each quality, by step (Low, Medium, High, Ultra).
struct QualityProfile {
    std::array<int, 4> frameRate;
    std::array<bool, 4> bloom;                // the bloom image effect of the player's camera
    std::optional<std::array<bool, 4>> glow;  // the colour-glow filter; empty: left alone
    bool offersOptions;                       // LowGet ... for the in-level options
};

// A level's quality component. When created it applies the quality stored under "seting": the
// objects kept for the better qualities, the platform's quality level, the target frame rate
// and the camera effects. Any other stored value leaves all of them as the scene has them.
class QualityComponent : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::GameObject> Ultra;  // shown at Ultra only
    engine::Ref<engine::GameObject> High;   // shown at High and Ultra

  protected:
    void ApplyStored(const QualityProfile& profile);
    void Apply(const QualityProfile& profile, QualityStep step);
};

// Whether a member offers the in-level options, read only where it is needed: clang looks at a
// requires-clause naming `Self::kProfile` while `Self` is still incomplete.
template <class Self>
constexpr bool OffersOptions() {
    return Self::kProfile.offersOptions;
}

template <class Self>
class GlobalSettings : public QualityComponent {
  public:
    void Awake() { ApplyStored(Self::kProfile); }

    // The in-level options apply a quality at once, without touching the store.
    void LowGet() requires(OffersOptions<Self>()) { Apply(Self::kProfile, QualityStep::Low); }
    void MediumGet() requires(OffersOptions<Self>()) { Apply(Self::kProfile, QualityStep::Medium); }
    void HighGet() requires(OffersOptions<Self>()) { Apply(Self::kProfile, QualityStep::High); }
    void UltrahGet() requires(OffersOptions<Self>()) { Apply(Self::kProfile, QualityStep::Ultra); }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        c.field("PlayerCamera", &QualityComponent::PlayerCamera)
            .field("Ultra", &QualityComponent::Ultra)
            .field("High", &QualityComponent::High);
        if constexpr (Self::kProfile.offersOptions)
            c.method("LowGet", &GlobalSettings::LowGet)
                .method("MediumGet", &GlobalSettings::MediumGet)
                .method("HighGet", &GlobalSettings::HighGet)
                .method("UltrahGet", &GlobalSettings::UltrahGet);
    }
};

// The family. Frame rates and effects by step: Low, Medium, High, Ultra.
class GlobalSettingsG : public GlobalSettings<GlobalSettingsG> {
  public:
    static constexpr QualityProfile kProfile{.frameRate = {30, 50, 60, 60},
                                             .bloom = {false, false, true, true},
                                             .glow = std::nullopt,
                                             .offersOptions = true};
};

// Level 1 never blooms.
class GlobalSettingsL1 : public GlobalSettings<GlobalSettingsL1> {
  public:
    static constexpr QualityProfile kProfile{.frameRate = {30, 50, 60, 60},
                                             .bloom = {false, false, false, false},
                                             .glow = std::nullopt,
                                             .offersOptions = true};
};

class GlobalSettingsLL : public GlobalSettings<GlobalSettingsLL> {
  public:
    static constexpr QualityProfile kProfile{.frameRate = {30, 60, 60, 60},
                                             .bloom = {false, false, true, true},
                                             .glow = std::array<bool, 4>{false, false, false, true},
                                             .offersOptions = true};
};

// Applies the stored quality only; its scenes have no in-level quality options.
class GSDD : public GlobalSettings<GSDD> {
  public:
    static constexpr QualityProfile kProfile{.frameRate = {30, 60, 60, 60},
                                             .bloom = {false, false, true, true},
                                             .glow = std::array<bool, 4>{false, false, false, true},
                                             .offersOptions = false};
};

}  // namespace game
