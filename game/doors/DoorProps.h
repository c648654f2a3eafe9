#pragma once
#include "engine/Engine.h"

namespace game {

// A door that slams shut by itself when the level starts; the view through the doorway stays
// open until the clip has finished.
class AnimationDoorCloseOPen : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ObjectRootAnimation;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::Ref<engine::AudioClip> SaundPlay;
    engine::Ref<engine::AnimationClip> AnimationPlay;
    float volume = 0;
    engine::Ref<engine::OcclusionPortal> OccluBox;

    engine::Sequence Start();
    static void Describe(engine::ClassBuilder<AnimationDoorCloseOPen>& c);
};

// A painting that swings aside to reveal a passage.
class CartinaOpenDoor : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> KartinaPhisix;  // the painting as a loose physics object
    engine::Ref<engine::GameObject> Kartina1;       // the painting on the wall
    engine::Ref<engine::GameObject> DoorAnimationRoot;
    engine::Ref<engine::AudioSource> openCartina;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AnimationClip> DoorOpen;
    engine::Ref<engine::GameObject> DoorCloseOFF;

    engine::Sequence Picap();
    static void Describe(engine::ClassBuilder<CartinaOpenDoor>& c);
};

// Level 9's coffin: the lid opens with thunder and the level's music changes.
class GrobOpenL9 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> GrobAnimationRoot;
    engine::Ref<engine::GameObject> GrobOFFpicap;
    engine::Ref<engine::AnimationClip> GrobOpen;
    engine::Ref<engine::AudioClip> openSound;
    float openvolum = 0;
    engine::Ref<engine::GameObject> AlmaCUB;
    engine::Ref<engine::AudioSource> Grom;
    engine::Ref<engine::AudioClip> GromSaund;
    engine::Ref<engine::AudioSource> Level;
    engine::Ref<engine::AudioClip> SmaneSaund;
    engine::Ref<engine::GameObject> CubAlma;
    engine::Ref<engine::GameObject> DoorOpen;
    engine::Ref<engine::GameObject> DoorClose;

    engine::Sequence Picap();
    static void Describe(engine::ClassBuilder<GrobOpenL9>& c);
};

// Level 5's door note: shows once, on a door whose scene sets `dclosed` to false.
class DoorCloseL5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Zametka;
    bool dclosed = true;

    void Picap();
    static void Describe(engine::ClassBuilder<DoorCloseL5>& c);
};

// Swaps a blocker for the locked-door sound object.
class DoorAntiBlook : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::GameObject> DoorSaunLock;

    void Picap();
    static void Describe(engine::ClassBuilder<DoorAntiBlook>& c);
};

}  // namespace game
