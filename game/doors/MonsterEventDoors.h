#pragma once
#include "game/doors/DoorFamily.h"

namespace game {

class DoorMonstrOpen;
class DoorSobitiya;
class DoorOpenAvtomativa;
// DoorOpenOclusion's row, with the additions of each.
template <>
inline constexpr DoorRow kDoorRow<DoorMonstrOpen>{DoorHandles::Single, true, true};
template <>
inline constexpr DoorRow kDoorRow<DoorSobitiya>{DoorHandles::Single, true, true, true};
template <>
inline constexpr DoorRow kDoorRow<DoorOpenAvtomativa>{DoorHandles::Single, true, true, false, true};

// Also opens for a monster walking into the door's trigger volume, and closes behind it.
class DoorMonstrOpen : public DoorFamily<DoorMonstrOpen> {
  public:
    void OnTriggerEnter(engine::Collider& other);
    engine::Sequence OnTriggerExit(engine::Collider& other);

    static void Describe(engine::ClassBuilder<DoorMonstrOpen>& c);
};

// Plays a one-time scare the first time it opens.
class DoorSobitiya : public DoorFamily<DoorSobitiya> {
  public:
    engine::Ref<engine::Camera> Camera1;
    engine::Ref<engine::Camera> Camera2;
    engine::Ref<engine::GameObject> Ispug;
    engine::Ref<engine::GameObject> SaundGHUM;
    engine::Ref<engine::GameObject> Horror1;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::Ref<engine::AudioClip> SaundPlay;
    float volume = 0;

    engine::Sequence Horror();

    static void Describe(engine::ClassBuilder<DoorSobitiya>& c);

  private:
    void Flash(bool on);
};

// Stays open until a scripted block event has closed it once; the events also show or hide a
// blocking object.
class DoorOpenAvtomativa : public DoorFamily<DoorOpenAvtomativa> {
  public:
    engine::Ref<engine::GameObject> DoorCloseOBJ;

    engine::Sequence DoorAvtoBlock();
    engine::Sequence DoorAvtoBlock2();

    static void Describe(engine::ClassBuilder<DoorOpenAvtomativa>& c);
};

}  // namespace game
