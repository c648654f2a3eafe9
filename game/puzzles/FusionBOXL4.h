#pragma once
#include "engine/Engine.h"

namespace game {

// The fuse box of level 4: three switches. Switches 1 and 3 each take a closed door away;
// switch 2 brings both back and closes 1 and 3 again. Switches 1 and 3 open together start
// what comes next (AIStart).
class FusionBOXL4 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> F1AnimationRoot;
    engine::Ref<engine::GameObject> F2AnimationRoot;
    engine::Ref<engine::GameObject> F3AnimationRoot;
    engine::Ref<engine::AnimationClip> F1Open;
    engine::Ref<engine::AnimationClip> F1Close;
    bool dclosed1 = true;
    bool dclosed2 = true;
    bool dclosed3 = true;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AudioClip> closeSound;
    float openvolum = 0;
    float closevolum = 0;
    engine::Ref<engine::GameObject> DoorClose1;
    engine::Ref<engine::GameObject> DoorClose2;
    engine::Ref<engine::GameObject> DoorOFFpicap1;
    engine::Ref<engine::GameObject> DoorOFFpicap2;
    engine::Ref<engine::GameObject> DoorOFFpicap3;
    engine::Ref<engine::GameObject> DoorCloseDv1;
    engine::Ref<engine::GameObject> AIStart;

    void opendoor1() { StartSequence(dclosed1 ? Open1() : Close1()); }
    void opendoor2() { StartSequence(dclosed2 ? Open2() : Close2()); }
    void opendoor3() { StartSequence(dclosed3 ? Open3() : Close3()); }

    engine::Sequence Open1();
    engine::Sequence Close1();
    engine::Sequence Open2();
    engine::Sequence Close2();
    engine::Sequence Open3();
    engine::Sequence Close3();
    void AIStartO();

    static void Describe(engine::ClassBuilder<FusionBOXL4>& c);

  private:
    // The start of every flip: the use volume off, the sound, the clip; its length to wait.
    float Flip(engine::GameObject& root, engine::GameObject& use, bool opening);
    engine::Sequence Switch2Reset();
};

}  // namespace game
