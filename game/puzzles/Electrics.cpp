/*
 * Plays the sounds and clips of levers, a board and quest handlers, and switches scene objects on
 * or off. The levers and the board turn their use collider off, wait in a sequence for the clip's
 * length, then turn it on again, so it takes no second use mid-swing. A lever's dclosed flips only
 * after that wait, and opendoor reads it to pick Open or Close.
 */
#include "game/puzzles/Electrics.h"

namespace game {

using namespace engine;

namespace {

// The clip made the object's default and played; its length.
float PlayClip(GameObject& root, const Ref<AnimationClip>& clip) {
    Animation& anim = *root.GetComponentRef<Animation>();
    // Play is given no clip, so the default has to be set before it.
    anim.clip = clip;
    anim.AddClip(clip.get());
    anim.Play();
    return clip->length;
}

void PlayOnce(AudioSource& src, const Ref<AudioClip>& clip, float volume) {
    src.clip = clip;
    src.PlayOneShot(clip, volume);
}

}  // namespace

void RubilnikFields::UseVolume(bool on) {
    DoorOFFpicap->GetComponentRef<Collider>()->SetEnabled(on);
}

// Returns without waiting: the caller waits out the length and then calls UseVolume(true), or the
// lever stays unusable.
float RubilnikFields::Move(bool opening) {
    UseVolume(false);
    PlayOnce(*DoorAnimationRoot->GetComponentRef<AudioSource>(), opening ? openSound : closeSound,
             opening ? openvolum : closevolum);
    return PlayClip(*DoorAnimationRoot, opening ? DoorOpen : DoorClose);
}

Sequence RubilnikLevel_3::Open() {
    co_await Wait(Move(true));
    dclosed = false;
    OpenDoorTrigger1->SetActive(true);
    OpenDoorTrigger2->SetActive(false);
    UseVolume(true);
}

Sequence RubilnikLevel_3::Close() {
    co_await Wait(Move(false));
    dclosed = true;
    OpenDoorTrigger1->SetActive(false);
    OpenDoorTrigger2->SetActive(true);
    UseVolume(true);
}

// Arcs and triggers keep their old state during the swing; with a 2 s clip they change at 2 s.
Sequence RubilnikTokONOFF::Open() {
    co_await Wait(Move(true));
    dclosed = false;
    Molniya1->SetActive(false);
    Molniya2->SetActive(false);
    OpenDoorTrigger1->SetActive(true);
    OpenDoorTrigger2->SetActive(true);
    UseVolume(true);
}

Sequence RubilnikTokONOFF::Close() {
    co_await Wait(Move(false));
    dclosed = true;
    Molniya1->SetActive(true);
    Molniya2->SetActive(true);
    OpenDoorTrigger1->SetActive(false);
    OpenDoorTrigger2->SetActive(false);
    UseVolume(true);
}

Sequence DoskaLevel8::Open() {
    DoskaOFFpicap->GetComponentRef<Collider>()->SetEnabled(false);
    AudioSource& src = *DoskaRoot->GetComponentRef<AudioSource>();
    PlayOnce(src, openSound, openvolum);
    co_await Wait(PlayClip(*DoskaRoot, OpenDoska));
    // Cuts a sound that outlasts the clip: 3 s of sound over a 2 s swing loses its last second.
    DoskaRoot->GetComponentRef<AudioSource>()->Stop();
    DoskaOFFpicap->GetComponentRef<Collider>()->SetEnabled(true);
}

Sequence QestCodeLS1::Picap() {
    DoorCloseTrigger->SetActive(false);
    PlayOnce(*openCartina, openSound, 1);
    // A fixed second, whatever the length of openSound.
    co_await Wait(1);
    TargetM->SetActive(true);
}

void ElectricLevel1::Picap() {
    PlayOnce(*Sound, touchSound, 1);
    QestElectric->SetActive(false);
}

void ElectricQestL2::Picap() {
    ActiveE->SetActive(false);
    ElectricON->SetActive(false);
    PlayOnce(*Sound, touchSound, 1);
}

// Switches everything at once, with no sound or wait.
void Level4_Electric::Picap() {
    ElectoFlic->SetActive(false);
    QestElectric->SetActive(false);
    DoorBloc->SetActive(false);
    TargetM->SetActive(true);
}

void DoskiVzriv::Picap() {
    PanelrootKey->SetActive(true);
    KeyQest->SetActive(true);
    QestDoski->SetActive(true);
}

}  // namespace game
