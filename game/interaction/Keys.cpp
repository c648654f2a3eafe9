/*
 * Switches keys, doors, hints and sounds through methods exposed to the engine. KeyPicap and
 * KeyDoorOpen work together through the static mainCount: the door's Start sets it to 1, Picap
 * lowers it to 0, and opendoor opens only at 0. The other key classes leave the counter alone.
 * Object references are used without a null check, so each must be set before a method that uses
 * it runs.
 */
#include "game/interaction/Keys.h"

namespace game {

int KeyDoorOpen::mainCount = 1;

void KeyDoorOpen::Start() {
    // The counter belongs to all key doors, so a door that starts after the key was taken locks
    // them all again.
    mainCount = 1;
}

void KeyDoorOpen::doorkey() {
    if (dclosed)
        opendoor();
    else
        Close();
}

// volume is 0 until the field is set, and the clip is silent until then.
void KeyDoorOpen::PlayOnce(const engine::Ref<engine::AudioClip>& clip) {
    SaundObjectPlay->clip = clip;
    SaundObjectPlay->PlayOneShot(clip, volume);
}

void KeyDoorOpen::opendoor() {
    // Exactly 0 is needed: one Picap gives 1 - 1 = 0, while any other count shows the hint and
    // plays the locked sound without touching the door.
    if (mainCount != 0) {
        KeyGUIOFF->SetActive(true);
        PlayOnce(SaundPlayClose);
        return;
    }
    KeyGUION->SetActive(false);
    PlayOnce(SaundPlay);
    engine::Ref<engine::Animation> anim = ObjectRootAnimation->GetComponentRef<engine::Animation>();
    // Play uses the component's current clip, so it is assigned first. ObjectRootAnimation must
    // carry an Animation.
    anim->clip = AnimationPlay;
    anim->Play();
    DoorClose->SetActive(false);
}

// Moves nothing: it gives the locked hint and sound, and dclosed sends the next doorkey to
// opendoor.
void KeyDoorOpen::Close() {
    KeyGUIOFF->SetActive(true);
    PlayOnce(SaundPlayClose);
    dclosed = true;
}

void KeyDoorOpen::TargetM() {
    dclosed = true;
}

void KeyDoorOpen::Describe(engine::ClassBuilder<KeyDoorOpen>& c) {
    c.field("ObjectRootAnimation", &KeyDoorOpen::ObjectRootAnimation)
        .field("SaundObjectPlay", &KeyDoorOpen::SaundObjectPlay)
        .field("SaundPlay", &KeyDoorOpen::SaundPlay)
        .field("SaundPlayClose", &KeyDoorOpen::SaundPlayClose)
        .field("AnimationPlay", &KeyDoorOpen::AnimationPlay)
        .field("volume", &KeyDoorOpen::volume)
        .field("DoorClose", &KeyDoorOpen::DoorClose)
        .field("KeyGUIOFF", &KeyDoorOpen::KeyGUIOFF)
        .field("KeyGUION", &KeyDoorOpen::KeyGUION)
        .field("dclosed", &KeyDoorOpen::dclosed);
    c.method("doorkey", &KeyDoorOpen::doorkey)
        .method("opendoor", &KeyDoorOpen::opendoor)
        .method("Close", &KeyDoorOpen::Close)
        .method("TargetM", &KeyDoorOpen::TargetM);
    c.property("mainCount", &KeyDoorOpen::MainCountOf);
    c.sharedReset(&KeyDoorOpen::ResetShared);
}

engine::Sequence KeyPicap::Picap() {
    DoorON1->SetActive(true);
    DoorON2->SetActive(true);
    DoorOFF1->SetActive(false);
    DoorOFF2->SetActive(false);
    --KeyDoorOpen::mainCount;
    KeyGUIOFF->SetActive(false);
    KeyGUION->SetActive(true);
    TargetM1->SetActive(true);
    Key->SetActive(false);
    // Everything but the second target changes before the wait; TargetM2 follows a second later.
    co_await engine::Wait(1);
    TargetM2->SetActive(true);
}

void KeyPicap::Describe(engine::ClassBuilder<KeyPicap>& c) {
    c.field("Key", &KeyPicap::Key)
        .field("TargetM1", &KeyPicap::TargetM1)
        .field("TargetM2", &KeyPicap::TargetM2)
        .field("KeyGUIOFF", &KeyPicap::KeyGUIOFF)
        .field("KeyGUION", &KeyPicap::KeyGUION)
        .field("DoorON1", &KeyPicap::DoorON1)
        .field("DoorON2", &KeyPicap::DoorON2)
        .field("DoorOFF1", &KeyPicap::DoorOFF1)
        .field("DoorOFF2", &KeyPicap::DoorOFF2);
    c.method("Picap", &KeyPicap::Picap);
}

void FoundKeyFields::Picap() {
    if (dclosed)
        Open();
    else
        Close();
}

void FoundKeyFields::Open() {
    dclosed = true;
}

void FoundKeyFields::Close() {
    FindKey->SetActive(true);
    Zametka->SetActive(true);
    dclosed = true;
}

engine::Sequence FoundKeyFields::KayPicap() {
    co_await engine::Wait(0.3);
    KeyP->SetActive(false);
    // The source comes from SaundRoot rather than from KeyP, which is switched off by now.
    engine::Ref<engine::AudioSource> source = SaundRoot->GetComponentRef<engine::AudioSource>();
    source->clip = openSound;
    source->PlayOneShot(openSound, 0.7f);
}

void FindKey_1::openkey() {
    KeyON->SetActive(false);
    DoorOpenKay->SetActive(false);
    TartgetM->SetActive(true);
}

// TartgetM and DoorOpenKay are left alone, since Describe doesn't offer those fields for this
// class.
void KeyPicapLL7::openkey() {
    KeyON->SetActive(false);
}

void KeyLevel_3::Picap() {
    KeyOFF->SetActive(true);
    KeyGUI->SetActive(true);
}

void KeyLevel_3::Describe(engine::ClassBuilder<KeyLevel_3>& c) {
    c.field("KeyOFF", &KeyLevel_3::KeyOFF).field("KeyGUI", &KeyLevel_3::KeyGUI);
    c.method("Picap", &KeyLevel_3::Picap);
}

// mainCount is not involved: the door swap happens here in one call, with no later check at the
// door.
void PicapKey::Picap() {
    KeyOFF->SetActive(false);
    KeyON->SetActive(true);
    DoorClose->SetActive(false);
    DoorOpen->SetActive(true);
    KeyPicap->SetActive(false);
}

void PicapKey::Describe(engine::ClassBuilder<PicapKey>& c) {
    c.field("KeyOFF", &PicapKey::KeyOFF)
        .field("KeyON", &PicapKey::KeyON)
        .field("DoorClose", &PicapKey::DoorClose)
        .field("DoorOpen", &PicapKey::DoorOpen)
        .field("KeyPicap", &PicapKey::KeyPicap);
    c.method("Picap", &PicapKey::Picap);
}

}  // namespace game
