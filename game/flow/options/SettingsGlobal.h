#pragma once
#include "game/flow/options/QualityLooks.h"

namespace game {

// The quality options of the in-level options panel: shows the stored choice, and its
// operations store a new one. Applying it is left to the level's quality component, whose own
// operations the scene binds to the same controls.
class SettingsGlobal : public QualityLooks {
  public:
    void Start() { ShowStored(); }

    void LOW() { Choose(QualityStep::Low); }
    void MEDIUM() { Choose(QualityStep::Medium); }
    void HIGTHS() { Choose(QualityStep::High); }
    void ULTRA() { Choose(QualityStep::Ultra); }

    static void Describe(engine::ClassBuilder<SettingsGlobal>& c);

  private:
    void Choose(QualityStep step);
};

}  // namespace game
