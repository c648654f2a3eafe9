#pragma once
#include "engine/Engine.h"

namespace game {

// The death cinematic of level 2: the level's sound and cameras go, the cinematic plays and,
// 11.5 seconds on, its closing part is shown. `c` is either member; the one with a trigger
// object hides it first.
template <class C>
engine::Sequence PlayDeathCinematic(C& c) {
    if constexpr (requires { c.TriggerOBJ; }) {
        c.TriggerOBJ->SetActive(false);
        c.ElisStart->SetActive(false);
    }
    c.LevelSaund->SetActive(false);
    c.Camera1->SetEnabled(false);
    c.Camera2->SetEnabled(false);
    c.Camera3->SetEnabled(false);
    c.SinemaSatr->SetActive(true);
    co_await engine::Wait(11.5);
    c.SinemaStop->SetActive(true);
}

// Plays when its object is switched on.
class DeadLevel2Sinema : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ElisStart;
    engine::Ref<engine::Camera> Camera1;
    engine::Ref<engine::Camera> Camera2;
    engine::Ref<engine::Camera> Camera3;
    engine::Ref<engine::GameObject> LevelSaund;
    engine::Ref<engine::GameObject> SinemaSatr;
    engine::Ref<engine::GameObject> SinemaStop;

    void Start() {
        ElisStart->SetActive(false);
        StartSequence(PlayDeathCinematic(*this));
    }

    static void Describe(engine::ClassBuilder<DeadLevel2Sinema>& c);
};

// Plays when the scene calls Picap().
class DeadLevel2SPicap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TriggerOBJ;
    engine::Ref<engine::GameObject> ElisStart;
    engine::Ref<engine::Camera> Camera1;
    engine::Ref<engine::Camera> Camera2;
    engine::Ref<engine::Camera> Camera3;
    engine::Ref<engine::GameObject> LevelSaund;
    engine::Ref<engine::GameObject> SinemaSatr;
    engine::Ref<engine::GameObject> SinemaStop;

    void Picap() { StartSequence(PlayDeathCinematic(*this)); }

    static void Describe(engine::ClassBuilder<DeadLevel2SPicap>& c);
};

}  // namespace game
