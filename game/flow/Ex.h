#pragma once
#include "engine/Engine.h"

namespace game {

// Shows `Suda` when a control of the scene calls ExiteG.
class Ex : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Suda;

    void ExiteG() { Suda->SetActive(true); }

    static void Describe(engine::ClassBuilder<Ex>& c) {
        c.field("Suda", &Ex::Suda).method("ExiteG", &Ex::ExiteG);
    }
};

}  // namespace game
