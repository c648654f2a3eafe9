#pragma once
#include "engine/Engine.h"

namespace game {

// Shows the end of the game as soon as its object is switched on.
class MonstrEND : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ENDGame;

    void Start() { END(); }
    void END() { ENDGame->SetActive(true); }

    static void Describe(engine::ClassBuilder<MonstrEND>& c) {
        c.field("ENDGame", &MonstrEND::ENDGame).method("END", &MonstrEND::END);
    }
};

}  // namespace game
