/*
 * Adds monster, scare and scripted-block behaviour to doors built on DoorFamily, which supplies
 * Open(), Close() and the door state used here. Trigger callbacks and sequences do their own
 * checks, waits and object switching, then hand any door movement to the family by starting its
 * sequences. Each Describe lists the family's fields and operations along with the additions of
 * its class.
 */
#include "game/doors/MonsterEventDoors.h"

namespace game {

// Both conditions must hold: a monster entering while `dclosed` is false starts nothing, so an
// open door is not opened again.
void DoorMonstrOpen::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Monstr") && dclosed) StartSequence(Open());
}

engine::Sequence DoorMonstrOpen::OnTriggerExit(engine::Collider& other) {
    // A monster that leaves while the door is still opening leaves it to the automatic close.
    if (!other.gameObject().CompareTag("Monstr") || dclosed) co_return;
    co_await engine::Wait(1);
    StartSequence(Close());
}

void DoorMonstrOpen::Describe(engine::ClassBuilder<DoorMonstrOpen>& c) {
    DescribeFields(c, kRow);
    DescribeOperations(c, [] {});
}

// The cameras get the opposite of `on`: while the scare objects show, both cameras are off, and
// Flash(false) restores them.
void DoorSobitiya::Flash(bool on) {
    Camera1->SetEnabled(!on);
    Camera2->SetEnabled(!on);
    SaundGHUM->SetActive(on);
    Ispug->SetActive(on);
}

// Three flashes, counted from the call: on at 2 s, off at 2.15, on at 2.3, off at 2.45, on at 2.8,
// off at 3.3. Each Flash(true) needs its Flash(false), or the cameras would stay disabled.
engine::Sequence DoorSobitiya::Horror() {
    co_await engine::Wait(2);
    Flash(true);
    co_await engine::Wait(0.15);
    Flash(false);
    co_await engine::Wait(0.15);
    Flash(true);
    co_await engine::Wait(0.15);
    Flash(false);
    co_await engine::Wait(0.35);
    Flash(true);
    co_await engine::Wait(0.5);
    Flash(false);
    Horror1->SetActive(false);
    SaundObjectPlay->clip = SaundPlay;
    SaundObjectPlay->PlayOneShot(SaundPlay, volume);
}

void DoorSobitiya::Describe(engine::ClassBuilder<DoorSobitiya>& c) {
    DescribeFields(c, kRow);
    c.field("Camera1", &DoorSobitiya::Camera1)
        .field("Camera2", &DoorSobitiya::Camera2)
        .field("Ispug", &DoorSobitiya::Ispug)
        .field("SaundGHUM", &DoorSobitiya::SaundGHUM)
        .field("Horror1", &DoorSobitiya::Horror1)
        .field("SaundObjectPlay", &DoorSobitiya::SaundObjectPlay)
        .field("SaundPlay", &DoorSobitiya::SaundPlay)
        .field("volume", &DoorSobitiya::volume);
    DescribeOperations(c, [&c] { c.method("Horror", &DoorSobitiya::Horror); });
}

// `auto_` is cleared before Close() starts, so the closing sequence already finds it false. The
// blocker appears first, 0.7 seconds after the call.
engine::Sequence DoorOpenAvtomativa::DoorAvtoBlock() {
    co_await engine::Wait(0.7);
    DoorCloseOBJ->SetActive(true);
    auto_ = false;
    StartSequence(Close());
}

// The same close as DoorAvtoBlock, but the blocking object is hidden instead of shown.
engine::Sequence DoorOpenAvtomativa::DoorAvtoBlock2() {
    co_await engine::Wait(0.7);
    DoorCloseOBJ->SetActive(false);
    auto_ = false;
    StartSequence(Close());
}

void DoorOpenAvtomativa::Describe(engine::ClassBuilder<DoorOpenAvtomativa>& c) {
    DescribeFields(c, kRow);
    c.field("DoorCloseOBJ", &DoorOpenAvtomativa::DoorCloseOBJ);
    DescribeOperations(c, [] {});
    c.method("DoorAvtoBlock", &DoorOpenAvtomativa::DoorAvtoBlock)
        .method("DoorAvtoBlock2", &DoorOpenAvtomativa::DoorAvtoBlock2);
}

}  // namespace game
