#pragma once
#include "game/flow/LevelCompletion.h"

namespace game {

// The end of level 9: the lights come on, the player's cameras give way to the cinematic
// camera, the creature dissolves, and only then does the level end as the family's others do.
class LevelWin9L;
template <>
inline constexpr CompletionSteps kCompletionRow<LevelWin9L>{CompletionStart::PicapAfterPrelude,
                                                            CompletionFirstStep::ShowSaveBatt,
                                                            0.3f,
                                                            5,
                                                            "LoadLevel10",
                                                            kSaverLinks};
class LevelWin9L : public LevelCompletion<LevelWin9L> {
  public:
    engine::Ref<engine::GameObject> AIOFFPack;
    engine::Ref<engine::GameObject> AISteyPac;
    engine::Ref<engine::GameObject> AISteyPacDislov;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;
    engine::Ref<engine::GameObject> CameraTreler;
    engine::Ref<engine::GameObject> Frez;
    engine::Ref<engine::GameObject> Pause;  // its collider is the pause control
    engine::Ref<engine::GameObject> LiteOFF;
    engine::Ref<engine::GameObject> LiteON;
    engine::Ref<engine::GameObject> LampOFF;
    engine::Ref<engine::GameObject> LampON;
    engine::Ref<engine::GameObject> Effect;

    void Picap() { StartSequence(Prelude()); }
    engine::Sequence Prelude();

    static void Describe(engine::ClassBuilder<LevelWin9L>& c);
};

}  // namespace game
