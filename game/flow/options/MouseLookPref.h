#pragma once
#include "engine/Engine.h"
#include "game/flow/options/SensitivitySteps.h"

namespace game {

// Applies the stored look sensitivity ("Sen") to the player's touch-look control when its scene
// starts; its operations, bound to the sensitivity options, apply and store a new one.
class MouseLookPref : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Player;  // carries the touch-look control

    void Start();

    void Deff() { Choose(kSensitivitySteps[0]); }
    void Low() { Choose(kSensitivitySteps[1]); }
    void Medium() { Choose(kSensitivitySteps[2]); }
    void High() { Choose(kSensitivitySteps[3]); }

    static void Describe(engine::ClassBuilder<MouseLookPref>& c);

  private:
    void SetSensitivity(const SensitivityStep& step);
    void Choose(const SensitivityStep& step);
};

}  // namespace game
