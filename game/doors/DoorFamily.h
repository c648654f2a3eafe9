#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// Which interaction handles a door switches off while it moves.
enum class DoorHandles : uint8_t {
    None,
    Single,  // DoorOFFpicap
    First,   // DoorOFFpicap1
    Both,    // DoorOFFpicap1 and DoorOFFpicap2
};

// All the doors differ in: one row of the family's table.
struct DoorRow {
    DoorHandles handles = DoorHandles::None;
    bool autoClose = false;     // `autoclose`, the 10 s "AutoCloseF" sequence and its stops
    bool portal = false;        // `OccluBox`
    bool scare = false;         // `sobitiya`: the first opening plays the member's Horror
    bool suppressAuto = false;  // `auto`: no automatic close until a block event cleared it
};

// Every field of the family, in the order the rows list them. Each member describes only the
// fields of its own row.
class DoorFields : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DoorAnimationRoot;  // legacy animation and door sounds
    engine::Ref<engine::GameObject> DoorOFFpicap;
    engine::Ref<engine::GameObject> DoorOFFpicap1;
    engine::Ref<engine::GameObject> DoorOFFpicap2;
    engine::Ref<engine::AnimationClip> DoorOpen;
    engine::Ref<engine::AnimationClip> DoorClose;
    bool dclosed = true;   // state at the end of the last finished motion
    bool sobitiya = true;  // the scare has not played yet
    bool autoclose = true;
    bool auto_ = true;  // "auto": automatic close suppressed
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AudioClip> closeSound;
    float openvolum = 0;
    float closevolum = 0;
    engine::Ref<engine::OcclusionPortal> OccluBox;

    static constexpr const char* kAutoClose = "AutoCloseF";

  protected:
    template <class T>
    static void DescribeFields(engine::ClassBuilder<T>& c, const DoorRow& row) {
        c.field("DoorAnimationRoot", &DoorFields::DoorAnimationRoot);
        if (row.handles == DoorHandles::Single) c.field("DoorOFFpicap", &DoorFields::DoorOFFpicap);
        if (row.handles == DoorHandles::First || row.handles == DoorHandles::Both)
            c.field("DoorOFFpicap1", &DoorFields::DoorOFFpicap1);
        if (row.handles == DoorHandles::Both) c.field("DoorOFFpicap2", &DoorFields::DoorOFFpicap2);
        c.field("DoorOpen", &DoorFields::DoorOpen).field("DoorClose", &DoorFields::DoorClose);
        c.field("dclosed", &DoorFields::dclosed);
        if (row.scare) c.field("sobitiya", &DoorFields::sobitiya);
        if (row.autoClose) c.field("autoclose", &DoorFields::autoclose);
        if (row.suppressAuto) c.field("auto", &DoorFields::auto_);
        c.field("openSound", &DoorFields::openSound)
            .field("closeSound", &DoorFields::closeSound)
            .field("openvolum", &DoorFields::openvolum)
            .field("closevolum", &DoorFields::closevolum);
        if (row.portal) c.field("OccluBox", &DoorFields::OccluBox);
    }

    // Switches the colliders of the row's handles on or off.
    void SetHandles(DoorHandles h, bool on);
    // Plays the sound once on the root's audio source and the clip on its legacy animation.
    void PlayMotion(const engine::Ref<engine::AudioClip>& sound, float volume,
                    const engine::Ref<engine::AnimationClip>& clip);
};

// Each member's row, given before its class.
template <class Member>
inline constexpr DoorRow kDoorRow{};

// A door that toggles between closed and open with its clips, as its row says.
template <class Self>
class DoorFamily : public DoorFields {
  public:
    static constexpr const DoorRow& kRow = kDoorRow<Self>;

    // Called by name from the scene (a broadcast to the door's object).
    void opendoor() {
        if (dclosed)
            StartSequence(Open());
        else
            StartSequence(Close());
    }

    engine::Sequence Open() {
        static constexpr DoorRow row = kRow;
        if constexpr (row.portal) OccluBox->open = true;
        if constexpr (row.scare)
            if (sobitiya) StartSequence(static_cast<Self*>(this)->Horror());
        if constexpr (row.autoClose) StopSequences(kAutoClose);
        SetHandles(row.handles, false);
        PlayMotion(openSound, openvolum, DoorOpen);
        co_await engine::Wait(DoorOpen->length);
        dclosed = false;
        if constexpr (row.scare) sobitiya = false;
        if constexpr (row.autoClose) autoclose = true;
        SetHandles(row.handles, true);
        if constexpr (row.autoClose) StartSequence(kAutoClose, AutoCloseF());
    }

    engine::Sequence Close() {
        static constexpr DoorRow row = kRow;
        if constexpr (row.autoClose) StopSequences(kAutoClose);
        SetHandles(row.handles, false);
        PlayMotion(closeSound, closevolum, DoorClose);
        co_await engine::Wait(DoorClose->length);
        dclosed = true;
        if constexpr (row.portal) OccluBox->open = false;
        if constexpr (row.autoClose) autoclose = false;
        SetHandles(row.handles, true);
    }

    // Only ever run under the name "AutoCloseF", so that a stop by that name finds it.
    engine::Sequence AutoCloseF() requires(kDoorRow<Self>.autoClose) {
        if constexpr (kRow.suppressAuto)
            if (auto_) co_return;
        co_await engine::Wait(10);
        if (autoclose) StartSequence(Close());
    }
    // What a scene's call of "AutoCloseF" by name reaches: the sequence under its name.
    void StartAutoCloseF() requires(kDoorRow<Self>.autoClose) {
        StartSequence(kAutoClose, AutoCloseF());
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        DescribeFields(c, kRow);
        DescribeOperations(c, [] {});
    }

  protected:
    // The operations in slot order; `between` adds a member's own between Close and
    // AutoCloseF.
    template <class T, class F>
    static void DescribeOperations(engine::ClassBuilder<T>& c, F between) {
        c.method("opendoor", &DoorFamily::opendoor)
            .method("Open", &DoorFamily::Open)
            .method("Close", &DoorFamily::Close);
        between();
        if constexpr (kRow.autoClose) c.method("AutoCloseF", &DoorFamily::StartAutoCloseF);
    }
};

// A member of the family: its row and its class. The row's columns are {handles switched off
// while moving, automatic close, occlusion portal}.
#define NT_DOOR(Member, handles, autoClose, portal)                                     \
    class Member;                                                                       \
    template <>                                                                         \
    inline constexpr DoorRow kDoorRow<Member>{DoorHandles::handles, autoClose, portal}; \
    class Member : public DoorFamily<Member> {};

NT_DOOR(DoorOpenAuto, First, true, false)
NT_DOOR(DoorOpenGLuk, None, true, true)
NT_DOOR(DoorOpenOclusion, Single, true, true)
NT_DOOR(DoorOpenToo, Both, true, false)
NT_DOOR(DoorOpenTooOcl, Both, true, true)
NT_DOOR(DoorOpenTooStopAvto, None, false, false)
NT_DOOR(DoorOpen_1, Single, false, false)
// The monster, event and automatic doors built on DoorOpenOclusion's row are in
// MonsterEventDoors.h.

}  // namespace game
