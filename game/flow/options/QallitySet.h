#pragma once
#include "game/flow/options/QualityLooks.h"

namespace game {

// The quality options of the main menu show the stored choice when the menu opens.
class QallitySet : public QualityLooks {
  public:
    void Start() { ShowStored(); }

    static void Describe(engine::ClassBuilder<QallitySet>& c) { DescribeLooks(c); }
};

}  // namespace game
