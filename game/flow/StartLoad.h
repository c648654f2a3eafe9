#pragma once
#include "engine/Engine.h"

namespace game {

// The start-up scene: the logo, then the main menu, or on the very first start the language
// choice (whose buttons go on to the menu).
class StartLoad : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Developer;
    engine::Ref<engine::GameObject> LenGUE;

    engine::Sequence Start();
    engine::Sequence Len();

    static void Describe(engine::ClassBuilder<StartLoad>& c);
};

}  // namespace game
