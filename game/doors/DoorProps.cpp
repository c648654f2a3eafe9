/*
 * Runs scripted props in and around doors: a slam, a painting, a coffin, a note and a blocker. The
 * timed ones are sequences that start clips through PlayClip and PlayOnce, suspend for the length
 * of the animation clip, and then switch the objects that must wait for the movement to end. The
 * untimed ones switch their objects at once. The props share no state with each other; each works
 * on the references its Describe lists.
 */
#include "game/doors/DoorProps.h"

namespace game {

namespace {

// The clip is assigned before Play(), which takes no argument and so relies on it. The Animation
// component must sit on `root` itself.
void PlayClip(engine::GameObject& root, const engine::Ref<engine::AnimationClip>& clip) {
    engine::Ref<engine::Animation> anim = root.GetComponentRef<engine::Animation>();
    anim->clip = clip;
    anim->Play();
}

// Leaves `clip` assigned to the source as well as playing it once, so the source's earlier clip is
// replaced.
void PlayOnce(engine::AudioSource& source, const engine::Ref<engine::AudioClip>& clip,
              float volume) {
    source.clip = clip;
    source.PlayOneShot(clip, volume);
}

}  // namespace

engine::Sequence AnimationDoorCloseOPen::Start() {
    PlayOnce(*SaundObjectPlay, SaundPlay, volume);
    PlayClip(*ObjectRootAnimation, AnimationPlay);
    // The wait is the clip's own length: with a 2-second clip the portal closes 2 seconds after
    // the door starts moving. Closing it sooner would cut off the view while the doorway is still
    // open.
    co_await engine::Wait(AnimationPlay->length);
    OccluBox->open = false;
}

void AnimationDoorCloseOPen::Describe(engine::ClassBuilder<AnimationDoorCloseOPen>& c) {
    c.field("ObjectRootAnimation", &AnimationDoorCloseOPen::ObjectRootAnimation)
        .field("SaundObjectPlay", &AnimationDoorCloseOPen::SaundObjectPlay)
        .field("SaundPlay", &AnimationDoorCloseOPen::SaundPlay)
        .field("AnimationPlay", &AnimationDoorCloseOPen::AnimationPlay)
        .field("volume", &AnimationDoorCloseOPen::volume)
        .field("OccluBox", &AnimationDoorCloseOPen::OccluBox);
}

// Works in two halves: the door clip runs alone, and the sound and the swap of the painting follow
// once it has ended.
engine::Sequence CartinaOpenDoor::Picap() {
    PlayClip(*DoorAnimationRoot, DoorOpen);
    co_await engine::Wait(DoorOpen->length);
    DoorCloseOFF->SetActive(false);
    PlayOnce(*openCartina, openSound, 1);
    // The loose painting appears before the one on the wall goes, with no wait between them, so
    // both changes fall in the same step.
    KartinaPhisix->SetActive(true);
    Kartina1->SetActive(false);
}

void CartinaOpenDoor::Describe(engine::ClassBuilder<CartinaOpenDoor>& c) {
    c.field("KartinaPhisix", &CartinaOpenDoor::KartinaPhisix)
        .field("Kartina1", &CartinaOpenDoor::Kartina1)
        .field("DoorAnimationRoot", &CartinaOpenDoor::DoorAnimationRoot)
        .field("openCartina", &CartinaOpenDoor::openCartina)
        .field("openSound", &CartinaOpenDoor::openSound)
        .field("DoorOpen", &CartinaOpenDoor::DoorOpen)
        .field("DoorCloseOFF", &CartinaOpenDoor::DoorCloseOFF);
    c.method("Picap", &CartinaOpenDoor::Picap);
}

// All but the last step happen before the wait, so the doors, sounds and lid start together.
engine::Sequence GrobOpenL9::Picap() {
    DoorOpen->SetActive(false);
    DoorClose->SetActive(true);
    AlmaCUB->SetActive(true);
    // Only the collider goes off; the object itself stays active.
    GrobOFFpicap->GetComponentRef<engine::Collider>()->SetEnabled(false);
    // The lid's object must carry both an AudioSource and an Animation. `openvolum` also sets the
    // thunder's volume, and its default of 0 is silent.
    PlayOnce(*GrobAnimationRoot->GetComponentRef<engine::AudioSource>(), openSound, openvolum);
    PlayClip(*GrobAnimationRoot, GrobOpen);
    PlayOnce(*Grom, GromSaund, openvolum);
    // The music becomes the source's own clip and starts with Play(), not as a one-shot, so
    // `openvolum` does not apply to it.
    Level->clip = SmaneSaund;
    Level->Play();
    co_await engine::Wait(GrobOpen->length);
    // CubAlma waits for the lid's clip to end, whereas AlmaCUB was shown at the start.
    CubAlma->SetActive(true);
}

void GrobOpenL9::Describe(engine::ClassBuilder<GrobOpenL9>& c) {
    c.field("GrobAnimationRoot", &GrobOpenL9::GrobAnimationRoot)
        .field("GrobOFFpicap", &GrobOpenL9::GrobOFFpicap)
        .field("GrobOpen", &GrobOpenL9::GrobOpen)
        .field("openSound", &GrobOpenL9::openSound)
        .field("openvolum", &GrobOpenL9::openvolum)
        .field("AlmaCUB", &GrobOpenL9::AlmaCUB)
        .field("Grom", &GrobOpenL9::Grom)
        .field("GromSaund", &GrobOpenL9::GromSaund)
        .field("Level", &GrobOpenL9::Level)
        .field("SmaneSaund", &GrobOpenL9::SmaneSaund)
        .field("CubAlma", &GrobOpenL9::CubAlma)
        .field("DoorOpen", &GrobOpenL9::DoorOpen)
        .field("DoorClose", &GrobOpenL9::DoorClose);
    c.method("Picap", &GrobOpenL9::Picap);
}

// With `dclosed` false, the first call shows the note and sets the flag, and later calls do
// nothing. With the default of true even the first call shows nothing.
void DoorCloseL5::Picap() {
    if (!dclosed) Zametka->SetActive(true);
    dclosed = true;
}

void DoorCloseL5::Describe(engine::ClassBuilder<DoorCloseL5>& c) {
    c.field("Zametka", &DoorCloseL5::Zametka).field("dclosed", &DoorCloseL5::dclosed);
    c.method("Picap", &DoorCloseL5::Picap);
}

void DoorAntiBlook::Picap() {
    DoorClose->SetActive(false);
    DoorSaunLock->SetActive(true);
}

void DoorAntiBlook::Describe(engine::ClassBuilder<DoorAntiBlook>& c) {
    c.field("DoorClose", &DoorAntiBlook::DoorClose)
        .field("DoorSaunLock", &DoorAntiBlook::DoorSaunLock);
    c.method("Picap", &DoorAntiBlook::Picap);
}

}  // namespace game
