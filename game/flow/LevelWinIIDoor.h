#pragma once
#include "engine/Engine.h"

namespace game {

// Opens the way out of the level: the closed door goes and Elis is heard.
class LevelWinIIDoor : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::AudioClip> ElisSound;
    engine::Ref<engine::AudioSource> ElisSaund1;

    void DoorWin() {
        DoorClose->SetActive(false);
        ElisSaund1->PlayOneShot(ElisSound);
    }

    static void Describe(engine::ClassBuilder<LevelWinIIDoor>& c) {
        c.field("DoorClose", &LevelWinIIDoor::DoorClose)
            .field("ElisSound", &LevelWinIIDoor::ElisSound)
            .field("ElisSaund1", &LevelWinIIDoor::ElisSaund1)
            .method("DoorWin", &LevelWinIIDoor::DoorWin);
    }
};

}  // namespace game
