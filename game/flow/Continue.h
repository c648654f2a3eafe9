#pragma once
#include "engine/Engine.h"

namespace game {

// Shows the menu's continue control in its usable look only when a game has been started.
class Continue : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ContinueON;
    engine::Ref<engine::GameObject> ContinueOFF;

    void Start();

    static void Describe(engine::ClassBuilder<Continue>& c);
};

}  // namespace game
