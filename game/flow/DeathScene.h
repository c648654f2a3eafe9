#pragma once
#include "engine/Engine.h"

namespace game {

// The death scene's caption and touch area come up a moment after it opens.
class PauseDeadL : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Nadpis;  // the death caption
    engine::Ref<engine::GameObject> Touch;   // the touch area

    engine::Sequence Start() {
        co_await engine::Wait(2.6);
        Nadpis->SetActive(true);
        Touch->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<PauseDeadL>& c) {
        c.field("Nadpis", &PauseDeadL::Nadpis).field("Touch", &PauseDeadL::Touch);
    }
};

// The same for the level 10 ending, which plays out first.
class LL10Pause : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Touch;

    engine::Sequence Start() {
        co_await engine::Wait(20);
        Touch->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<LL10Pause>& c) {
        c.field("Touch", &LL10Pause::Touch);
    }
};

// The touch area: a tap brings up the way back to the menu.
class ToucjDead : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LoadMenu;

    void OnMouseDown() { LoadMenu->SetActive(true); }

    static void Describe(engine::ClassBuilder<ToucjDead>& c) {
        c.field("LoadMenu", &ToucjDead::LoadMenu);
    }
};

}  // namespace game
