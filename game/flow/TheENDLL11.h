#pragma once
#include "engine/Engine.h"

namespace game {

// The finale of the last level: the end cinematics play, time slows to a crawl for the crash,
// then the screen darkens slowly and the final scene follows.
class TheENDLL11 : public engine::Behaviour {
  public:
    static constexpr float kSlowMotion = 0.3f;

    engine::Ref<engine::GameObject> MaxSinema;
    engine::Ref<engine::GameObject> AllesaSinema;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;
    engine::Ref<engine::GameObject> MaxCamera;  // carries the cinematic's camera
    engine::Ref<engine::GameObject> DoorOPEN;
    engine::Ref<engine::GameObject> Freez;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPanelroot;
    engine::Ref<engine::GameObject> Spher;
    engine::Ref<engine::GameObject> AllesaCrash;
    engine::Ref<engine::AudioSource> Saund1;
    engine::Ref<engine::AudioSource> Saund2;
    engine::Ref<engine::AudioSource> Saund3;
    engine::Ref<engine::GameObject> Pause;  // its collider is the pause control

    void Picap();
    engine::Sequence END();

    // An interrupted finale (its object switched off or gone) does not leave the game slowed.
    void OnDisable();
    void OnDestroy();

    static void Describe(engine::ClassBuilder<TheENDLL11>& c);

  private:
    void SlowMotion(bool on);
    bool slowed_ = false;
};

}  // namespace game
