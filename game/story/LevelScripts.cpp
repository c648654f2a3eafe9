/*
 * Small level events built from the same few steps: play a sound, start an animation, switch
 * objects on or off. Some run as their component starts, the others when the scene calls a method
 * registered by name in Describe. Steps that must come later sit in a sequence after a Wait.
 */
#include "game/story/LevelScripts.h"

#include "game/story/Captions.h"

namespace game {

using namespace engine;

// ---- TrupAnimatorON

void TrupAnimatorON::Start() {
    Trup->GetComponentRef<Animator>()->SetEnabled(true);
    Anim();
}

void TrupAnimatorON::Anim() {
    PlayOnSource(*ZvukSource, playSound);
    // Anim, Anim2 and Anim3 form a ring: Anim sounds and starts Anim2, which waits kRepeat seconds
    // and calls Anim again through Anim3. The sound therefore starts at 0, 20.8 and 41.6 seconds,
    // in a fresh sequence each time.
    StartSequence("Anim2", Anim2());
}

Sequence TrupAnimatorON::Anim2() {
    co_await Wait(kRepeat);
    Anim3();
}

void TrupAnimatorON::Describe(ClassBuilder<TrupAnimatorON>& c) {
    c.field("Trup", &TrupAnimatorON::Trup)
        .field("ZvukSource", &TrupAnimatorON::ZvukSource)
        .field("playSound", &TrupAnimatorON::playSound);
}

// ---- AnimatorStart

void AnimatorStart::Start() {
    Trup->GetComponentRef<Animator>()->SetEnabled(true);
    StartSequence("Anim", Anim());
}

Sequence AnimatorStart::Anim() {
    PlayOnSource(*ZvukSource, playSound);
    co_await Wait(PauseOBJ);
    // Hides the body PauseOBJ seconds after the sound starts, not when the sound ends, so a longer
    // clip needs a longer pause.
    Trup->SetActive(false);
}

void AnimatorStart::Describe(ClassBuilder<AnimatorStart>& c) {
    c.field("Trup", &AnimatorStart::Trup)
        .field("ZvukSource", &AnimatorStart::ZvukSource)
        .field("playSound", &AnimatorStart::playSound)
        .field("PauseOBJ", &AnimatorStart::PauseOBJ);
}

// ---- AutoAnimationTouch, AutoAnimL2

void AutoAnimationTouch::Picap() {
    OccluBox->open = true;
    // The class default of volume is 0, so the scene has to set it for the sound to be heard.
    PlayOnSource(*SaundObjectPlay, SaundPlay, volume);
    PlayClipOn(*ObjectRootAnimation, AnimationPlay);
    DoorClose->SetActive(false);
}

void AutoAnimationTouch::Describe(ClassBuilder<AutoAnimationTouch>& c) {
    c.field("ObjectRootAnimation", &AutoAnimationTouch::ObjectRootAnimation)
        .field("SaundObjectPlay", &AutoAnimationTouch::SaundObjectPlay)
        .field("SaundPlay", &AutoAnimationTouch::SaundPlay)
        .field("AnimationPlay", &AutoAnimationTouch::AnimationPlay)
        .field("volume", &AutoAnimationTouch::volume)
        .field("DoorClose", &AutoAnimationTouch::DoorClose)
        .field("OccluBox", &AutoAnimationTouch::OccluBox)
        .method("Picap", &AutoAnimationTouch::Picap);
}

void AutoAnimL2::Start() {
    PlayClipOn(*ObjectRootAnimation, AnimationPlay);
}

void AutoAnimL2::Describe(ClassBuilder<AutoAnimL2>& c) {
    c.field("ObjectRootAnimation", &AutoAnimL2::ObjectRootAnimation)
        .field("AnimationPlay", &AutoAnimL2::AnimationPlay);
}

// ---- Script1L5, Scripty2L5

void Script1L5::qest() {
    KartinaStart->SetActive(false);
    KartinaEND->SetActive(true);
}

void Script1L5::Describe(ClassBuilder<Script1L5>& c) {
    c.field("KartinaStart", &Script1L5::KartinaStart)
        .field("KartinaEND", &Script1L5::KartinaEND)
        .method("qest", &Script1L5::qest);
}

Sequence Scripty2L5::Qest() {
    CubeQest->SetActive(false);
    DoorClose->SetActive(false);
    co_await Wait(0.5);
    KartinaEND->SetActive(false);
    KartinaGorit->SetActive(true);
}

// The registered name is the lower-case qest, which starts the sequence Qest; the sequence itself
// has no entry.
void Scripty2L5::Describe(ClassBuilder<Scripty2L5>& c) {
    c.field("DoorClose", &Scripty2L5::DoorClose)
        .field("CubeQest", &Scripty2L5::CubeQest)
        .field("KartinaEND", &Scripty2L5::KartinaEND)
        .field("KartinaGorit", &Scripty2L5::KartinaGorit)
        .method("qest", &Scripty2L5::qest);
}

}  // namespace game
