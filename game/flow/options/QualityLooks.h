#pragma once
#include "engine/Engine.h"
#include "game/flow/options/QualitySteps.h"

namespace game {

// The radio display of the quality options: a selected and an unselected look per quality.
// Shared by the quality buttons of the menu and the displays of the in-level options.
class QualityLooks : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LOWON;
    engine::Ref<engine::GameObject> MediumON;
    engine::Ref<engine::GameObject> HIGHON;
    engine::Ref<engine::GameObject> ULTRAON;
    engine::Ref<engine::GameObject> LOWOFF;
    engine::Ref<engine::GameObject> MediumOFF;
    engine::Ref<engine::GameObject> HIGHONOFF;  // the unselected look of High
    engine::Ref<engine::GameObject> ULTRAOFF;

    void ShowSelected(QualityStep step);
    // Shows the quality stored under "seting"; any other value leaves the looks as they are.
    void ShowStored();

    template <class T>
    static void DescribeLooks(engine::ClassBuilder<T>& c) {
        c.field("LOWON", &QualityLooks::LOWON)
            .field("MediumON", &QualityLooks::MediumON)
            .field("HIGHON", &QualityLooks::HIGHON)
            .field("ULTRAON", &QualityLooks::ULTRAON)
            .field("LOWOFF", &QualityLooks::LOWOFF)
            .field("MediumOFF", &QualityLooks::MediumOFF)
            .field("HIGHONOFF", &QualityLooks::HIGHONOFF)
            .field("ULTRAOFF", &QualityLooks::ULTRAOFF);
    }
};

}  // namespace game
