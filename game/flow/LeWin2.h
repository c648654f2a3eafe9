#pragma once
#include "engine/Engine.h"

namespace game {

// The start of level 2's ending: the door's collider goes, the player freezes and the player's
// camera gives way to the outro, which shows the completion object.
class LeWin2 : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::GameObject> Freez;
    engine::Ref<engine::GameObject> LevelWin;
    engine::Ref<engine::GameObject> Intro;
    engine::Ref<engine::GameObject> DoorCol;
    engine::Ref<engine::GameObject> CameraStop;

    void Picap() {
        DoorCol->SetActive(false);
        Freez->SetActive(true);
        CameraStop->SetActive(true);
        PlayerCamera->SetEnabled(false);
        Intro->SetActive(true);
        LevelWin->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<LeWin2>& c) {
        c.field("PlayerCamera", &LeWin2::PlayerCamera)
            .field("Freez", &LeWin2::Freez)
            .field("LevelWin", &LeWin2::LevelWin)
            .field("Intro", &LeWin2::Intro)
            .field("DoorCol", &LeWin2::DoorCol)
            .field("CameraStop", &LeWin2::CameraStop)
            .method("Picap", &LeWin2::Picap);
    }
};

}  // namespace game
