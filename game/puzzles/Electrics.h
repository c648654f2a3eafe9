#pragma once
#include "engine/Engine.h"

namespace game {

// The levels' wall switches, board, code task and electrics handlers. Each is used by the
// player through the scene (a use volume, an interaction, a control); none calls itself.

// Two-way knife switches: one base with every field of the family; each member describes its
// own row and says what its lever switches.
class RubilnikFields : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorAnimationRoot;
    engine::Ref<engine::GameObject> DoorOFFpicap;
    engine::Ref<engine::AnimationClip> DoorOpen;
    engine::Ref<engine::AnimationClip> DoorClose;
    bool dclosed = true;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AudioClip> closeSound;
    float openvolum = 0;
    float closevolum = 0;
    engine::Ref<engine::GameObject> Molniya1;
    engine::Ref<engine::GameObject> Molniya2;
    engine::Ref<engine::GameObject> OpenDoorTrigger1;
    engine::Ref<engine::GameObject> OpenDoorTrigger2;

  protected:
    // The start of a move: the use volume off, the sound, the clip; returns its length.
    float Move(bool opening);
    void UseVolume(bool on);

    template <class T>
    static void DescribeLever(engine::ClassBuilder<T>& c, bool arcs) {
        c.field("DoorAnimationRoot", &T::DoorAnimationRoot)
            .field("DoorOFFpicap", &T::DoorOFFpicap)
            .field("DoorOpen", &T::DoorOpen)
            .field("DoorClose", &T::DoorClose)
            .field("dclosed", &T::dclosed)
            .field("openSound", &T::openSound)
            .field("closeSound", &T::closeSound)
            .field("openvolum", &T::openvolum)
            .field("closevolum", &T::closevolum);
        if (arcs) c.field("Molniya1", &T::Molniya1).field("Molniya2", &T::Molniya2);
        c.field("OpenDoorTrigger1", &T::OpenDoorTrigger1)
            .field("OpenDoorTrigger2", &T::OpenDoorTrigger2)
            .method("opendoor", &T::opendoor)
            .method("Open", &T::Open)
            .method("Close", &T::Close);
    }
};

// Swaps which of two door triggers is active.
class RubilnikLevel_3 : public RubilnikFields {
  public:
    void opendoor() { StartSequence(dclosed ? Open() : Close()); }
    engine::Sequence Open();
    engine::Sequence Close();
    static void Describe(engine::ClassBuilder<RubilnikLevel_3>& c) { DescribeLever(c, false); }
};

// Off: the two arcs go and the two door triggers come on; on: the reverse.
class RubilnikTokONOFF : public RubilnikFields {
  public:
    void opendoor() { StartSequence(dclosed ? Open() : Close()); }
    engine::Sequence Open();
    engine::Sequence Close();
    static void Describe(engine::ClassBuilder<RubilnikTokONOFF>& c) { DescribeLever(c, true); }
};

// A board that swings open each time it is used.
class DoskaLevel8 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoskaRoot;
    engine::Ref<engine::GameObject> DoskaOFFpicap;
    engine::Ref<engine::AnimationClip> OpenDoska;
    engine::Ref<engine::AudioClip> openSound;
    float openvolum = 0;

    void Picap() { StartSequence(Open()); }
    engine::Sequence Open();

    static void Describe(engine::ClassBuilder<DoskaLevel8>& c) {
        c.field("DoskaRoot", &DoskaLevel8::DoskaRoot)
            .field("DoskaOFFpicap", &DoskaLevel8::DoskaOFFpicap)
            .field("OpenDoska", &DoskaLevel8::OpenDoska)
            .field("openSound", &DoskaLevel8::openSound)
            .field("openvolum", &DoskaLevel8::openvolum)
            .method("Picap", &DoskaLevel8::Picap)
            .method("Open", &DoskaLevel8::Open);
    }
};

// The code task solved: the closing trigger goes, the picture opens, a second later the target.
class QestCodeLS1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorCloseTrigger;
    engine::Ref<engine::AudioSource> openCartina;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::GameObject> TargetM;

    engine::Sequence Picap();

    static void Describe(engine::ClassBuilder<QestCodeLS1>& c) {
        c.field("DoorCloseTrigger", &QestCodeLS1::DoorCloseTrigger)
            .field("openCartina", &QestCodeLS1::openCartina)
            .field("openSound", &QestCodeLS1::openSound)
            .field("TargetM", &QestCodeLS1::TargetM)
            .method("Picap", &QestCodeLS1::Picap);
    }
};

// A touch sound; the electrics task goes.
class ElectricLevel1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> QestElectric;
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void Picap();

    static void Describe(engine::ClassBuilder<ElectricLevel1>& c) {
        c.field("QestElectric", &ElectricLevel1::QestElectric)
            .field("touchSound", &ElectricLevel1::touchSound)
            .field("Sound", &ElectricLevel1::Sound)
            .method("Picap", &ElectricLevel1::Picap);
    }
};

// The live electrics off, with a touch sound.
class ElectricQestL2 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ActiveE;
    engine::Ref<engine::GameObject> ElectricON;
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void Picap();

    static void Describe(engine::ClassBuilder<ElectricQestL2>& c) {
        c.field("ActiveE", &ElectricQestL2::ActiveE)
            .field("ElectricON", &ElectricQestL2::ElectricON)
            .field("touchSound", &ElectricQestL2::touchSound)
            .field("Sound", &ElectricQestL2::Sound)
            .method("Picap", &ElectricQestL2::Picap);
    }
};

// The flicker, the task and the door blocker go; the target comes on.
class Level4_Electric : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> QestElectric;
    engine::Ref<engine::GameObject> DoorBloc;
    engine::Ref<engine::GameObject> TargetM;
    engine::Ref<engine::GameObject> ElectoFlic;

    void Picap();

    static void Describe(engine::ClassBuilder<Level4_Electric>& c) {
        c.field("QestElectric", &Level4_Electric::QestElectric)
            .field("DoorBloc", &Level4_Electric::DoorBloc)
            .field("TargetM", &Level4_Electric::TargetM)
            .field("ElectoFlic", &Level4_Electric::ElectoFlic)
            .method("Picap", &Level4_Electric::Picap);
    }
};

// The key's icon, the key's task and the boards' task come on.
class DoskiVzriv : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> QestDoski;
    engine::Ref<engine::GameObject> KeyQest;
    engine::Ref<engine::GameObject> PanelrootKey;

    void Picap();

    static void Describe(engine::ClassBuilder<DoskiVzriv>& c) {
        c.field("QestDoski", &DoskiVzriv::QestDoski)
            .field("KeyQest", &DoskiVzriv::KeyQest)
            .field("PanelrootKey", &DoskiVzriv::PanelrootKey)
            .method("Picap", &DoskiVzriv::Picap);
    }
};

}  // namespace game
