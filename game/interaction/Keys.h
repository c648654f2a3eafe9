#pragma once
#include "engine/Engine.h"

namespace game {

// A locked door that opens once its key was taken. The key counter is shared by every key door
// and key of the scene, and set back to one key missing whenever a key door starts.
class KeyDoorOpen : public engine::Behaviour {
  public:
    static int mainCount;  // keys still missing; 0 once the key was taken
    engine::Ref<engine::GameObject> ObjectRootAnimation;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::Ref<engine::AudioClip> SaundPlay;       // opening
    engine::Ref<engine::AudioClip> SaundPlayClose;  // locked
    engine::Ref<engine::AnimationClip> AnimationPlay;
    float volume = 0;
    engine::Ref<engine::GameObject> DoorClose;  // the closed door or blocker
    engine::Ref<engine::GameObject> KeyGUIOFF;  // hint: the key is missing
    engine::Ref<engine::GameObject> KeyGUION;   // the key icon
    bool dclosed = true;

    void Start();
    void doorkey();
    void opendoor();
    void Close();
    void TargetM();

    int MainCountOf() const { return mainCount; }  // read by play scripts
    static void ResetShared() { mainCount = 1; }
    static void Describe(engine::ClassBuilder<KeyDoorOpen>& c);

  private:
    void PlayOnce(const engine::Ref<engine::AudioClip>& clip);
};

// The key of a key door.
class KeyPicap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Key;
    engine::Ref<engine::GameObject> TargetM1;
    engine::Ref<engine::GameObject> TargetM2;
    engine::Ref<engine::GameObject> KeyGUIOFF;
    engine::Ref<engine::GameObject> KeyGUION;
    engine::Ref<engine::GameObject> DoorON1;
    engine::Ref<engine::GameObject> DoorON2;
    engine::Ref<engine::GameObject> DoorOFF1;
    engine::Ref<engine::GameObject> DoorOFF2;

    engine::Sequence Picap();
    static void Describe(engine::ClassBuilder<KeyPicap>& c);
};

// A found key with its note; KeyPicapLL7 is the same without the level script's target.
class FoundKeyFields : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Zametka;
    engine::Ref<engine::GameObject> FindKey;
    bool dclosed = true;
    engine::Ref<engine::GameObject> KeyON;
    engine::Ref<engine::GameObject> TartgetM;
    engine::Ref<engine::GameObject> DoorOpenKay;
    engine::Ref<engine::GameObject> KeyP;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::GameObject> SaundRoot;

    void Picap();
    void Open();
    void Close();
    engine::Sequence KayPicap();

  protected:
    template <class T>
    static void DescribeFound(engine::ClassBuilder<T>& c, bool target) {
        c.field("Zametka", &FoundKeyFields::Zametka)
            .field("FindKey", &FoundKeyFields::FindKey)
            .field("dclosed", &FoundKeyFields::dclosed)
            .field("KeyON", &FoundKeyFields::KeyON);
        if (target)
            c.field("TartgetM", &FoundKeyFields::TartgetM)
                .field("DoorOpenKay", &FoundKeyFields::DoorOpenKay);
        c.field("KeyP", &FoundKeyFields::KeyP)
            .field("openSound", &FoundKeyFields::openSound)
            .field("SaundRoot", &FoundKeyFields::SaundRoot);
        c.method("Picap", &FoundKeyFields::Picap)
            .method("Open", &FoundKeyFields::Open)
            .method("Close", &FoundKeyFields::Close)
            .method("openkey", &T::openkey)
            .method("KayPicap", &FoundKeyFields::KayPicap);
    }
};

class FindKey_1 : public FoundKeyFields {
  public:
    void openkey();
    static void Describe(engine::ClassBuilder<FindKey_1>& c) { DescribeFound(c, true); }
};

class KeyPicapLL7 : public FoundKeyFields {
  public:
    void openkey();
    static void Describe(engine::ClassBuilder<KeyPicapLL7>& c) { DescribeFound(c, false); }
};

// Level 3's key.
class KeyLevel_3 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> KeyOFF;
    engine::Ref<engine::GameObject> KeyGUI;

    void Picap();
    static void Describe(engine::ClassBuilder<KeyLevel_3>& c);
};

// A key that swaps the closed door for the open one.
class PicapKey : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> KeyOFF;
    engine::Ref<engine::GameObject> KeyON;
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::GameObject> DoorOpen;
    engine::Ref<engine::GameObject> KeyPicap;

    void Picap();
    static void Describe(engine::ClassBuilder<PicapKey>& c);
};

}  // namespace game
