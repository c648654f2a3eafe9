/*
 * Holds the timed step tables of four caption runs and the helpers that carry out their steps. A
 * member hands its table to RunCaptions, which works through the rows from top to bottom and waits
 * after each as told. A row names only the columns it changes, and the rest keep their do-nothing
 * defaults. Runs that lock the pause control note it in pauseLocked, which HandBackPause reads
 * when the member is disabled.
 */
#include "game/story/Captions.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

void PlayClipOn(GameObject& root, const Ref<AnimationClip>& clip) {
    auto animation = root.GetComponentRef<Animation>();
    // Set before Play, which is given no name and so plays the component's current clip.
    animation->clip = clip;
    animation->Play();
}

void DarkenScreen(float speed) {
    // Forwarded from here so that the template in the header can darken the screen without
    // including the fade's own header.
    FadeInOut::Darken(speed);
}

void CaptionRun::HandBackPause(Ref<GameObject>& pause) {
    // Acts only if the run still holds the lock and the object itself went inactive. Disabling
    // just the component leaves the object active, and an object being destroyed is skipped.
    if (!pauseLocked || gameObject().activeInHierarchy() || gameObject().destroying()) return;
    // Cleared first, so the lock is handed back once even if the pause object turns out to be
    // gone.
    pauseLocked = false;
    if (!pause || pause->destroying()) return;
    if (auto* collider = pause->GetComponent<Collider>()) collider->SetEnabled(true);
}

namespace {
constexpr CaptionPanel kOpen = CaptionPanel::Open, kClose = CaptionPanel::Close;
constexpr CaptionPause kLock = CaptionPause::Lock, kUnlock = CaptionPause::Unlock;
}  // namespace

// ---- TextIntroPlay

namespace {
using TI = TextIntroPlay;
// Text1 is shown as the run starts.
constexpr CaptionStep<TI> kTextIntroPlay[] = {
    {.wait = 14},
    {.hide = &TI::Text1, .show = &TI::Text2, .wait = 14},
    {.hide = &TI::Text2, .show = &TI::Text3, .wait = 11},
    {.hide = &TI::Text3, .show = &TI::Text4, .wait = 22},
    {.hide = &TI::Text4, .darken = 0.1f, .wait = 6},
    {.nextload = true},
};
}  // namespace

Sequence TextIntroPlay::Start() {
    Text1->SetActive(true);
    // The table has static storage, so the span stays valid while the sequence waits between rows;
    // an array local to this method would be gone by then. The scene load comes after 67 seconds:
    // 14 + 14 + 11 + 22 for the captions and 6 for the darkening.
    return RunCaptions<TI>(*this, kTextIntroPlay);
}

void TextIntroPlay::nextload() {
    SceneManager::LoadScene("LoadLevel3");
}

void TextIntroPlay::Describe(ClassBuilder<TextIntroPlay>& c) {
    c.field("Text1", &TI::Text1)
        .field("Text2", &TI::Text2)
        .field("Text3", &TI::Text3)
        .field("Text4", &TI::Text4)
        .method("nextload", &TI::nextload);
}

// ---- TextStart

namespace {
using TS = TextStart;
// TextLabel2 stays up for 6 seconds, because the row that shows Telefon hides nothing. No row
// hides Telefon, UnFreez or StartLogo again, so the run leaves them on.
constexpr CaptionStep<TS> kTextStart[] = {
    {.pause = kLock, .wait = 0.8f},
    {.show = &TS::TextLebel1, .panel = kOpen, .wait = 5.5f},
    {.hide = &TS::TextLebel1, .show = &TS::TextLabel2, .wait = 2},
    {.show = &TS::Telefon, .wait = 4},
    {.hide = &TS::TextLabel2, .show = &TS::TextLabel3, .wait = 4.2f},
    {.hide = &TS::TextLabel3, .show = &TS::UnFreez, .panel = kClose, .wait = 1},
    {.pause = kUnlock, .show = &TS::StartLogo},
};
}  // namespace

Sequence TextStart::Start() {
    return RunCaptions<TS>(*this, kTextStart);
}

void TextStart::Describe(ClassBuilder<TextStart>& c) {
    c.field("TextLebel1", &TS::TextLebel1)
        .field("TextLabel2", &TS::TextLabel2)
        .field("TextLabel3", &TS::TextLabel3)
        .field("Telefon", &TS::Telefon)
        .field("TextOpen", &TS::TextOpen)
        .field("TextClose", &TS::TextClose)
        .field("TextAnimationRoot", &TS::TextAnimationRoot)
        .field("UnFreez", &TS::UnFreez)
        .field("StartLogo", &TS::StartLogo)
        .field("Pause", &TS::Pause);
}

// ---- IIL4

namespace {
using L4 = IIL4;
// Although the last row names its pause column first, the unlock acts after the hide and the panel
// clip. That row has no wait, so the pause control returns as the closing clip starts, not when it
// ends.
constexpr CaptionStep<L4> kIIL4[] = {
    {.pause = kLock, .panel = kOpen, .wait = 1},
    {.show = &L4::Text1, .wait = 5},
    {.hide = &L4::Text1, .show = &L4::Text2, .wait = 13.5f},
    {.hide = &L4::Text2, .show = &L4::Text3, .wait = 9.6f},
    {.hide = &L4::Text3, .show = &L4::Text4, .wait = 13.2f},
    {.hide = &L4::Text4, .show = &L4::Text5, .wait = 10.5f},
    {.hide = &L4::Text5, .show = &L4::Text6, .wait = 13.3f},
    {.hide = &L4::Text6, .show = &L4::Text7, .wait = 12.3f},
    {.hide = &L4::Text7, .show = &L4::Text8, .wait = 16.5f},
    {.hide = &L4::Text8, .show = &L4::Text9, .wait = 11},
    {.pause = kUnlock, .hide = &L4::Text9, .panel = kClose},
};
}  // namespace

Sequence IIL4::Text() {
    return RunCaptions<L4>(*this, kIIL4);
}

void IIL4::Describe(ClassBuilder<IIL4>& c) {
    c.field("Text1", &L4::Text1)
        .field("Text2", &L4::Text2)
        .field("Text3", &L4::Text3)
        .field("Text4", &L4::Text4)
        .field("Text5", &L4::Text5)
        .field("Text6", &L4::Text6)
        .field("Text7", &L4::Text7)
        .field("Text8", &L4::Text8)
        .field("Text9", &L4::Text9)
        .field("TextOpen", &L4::TextOpen)
        .field("TextClose", &L4::TextClose)
        .field("TextAnimationRoot", &L4::TextAnimationRoot)
        .field("Pause", &L4::Pause);
}

// ---- IIL6

namespace {
using L6 = IIL6;
// Text5 stays up through the fall, 2 + 4 = 6 seconds in all. Max1 and Max2 change places within
// one step, while Alma1 is gone for half a second before Alma2 appears. Text6 follows 0.2 seconds
// later, so the screen has no caption for 0.7 seconds.
constexpr CaptionStep<L6> kIIL6[] = {
    {.pause = kLock, .panel = kOpen, .wait = 1},
    {.show = &L6::Text1, .wait = 8},
    {.hide = &L6::Text1, .show = &L6::Text2, .wait = 8},
    {.hide = &L6::Text2, .show = &L6::Text3, .wait = 7},
    {.hide = &L6::Text3, .show = &L6::Text4, .wait = 13.5f},
    {.hide = &L6::Text4, .show = &L6::Text5, .wait = 2},
    // Max falls.
    {.hide = &L6::Max1, .show = &L6::Smert, .show2 = &L6::Max2, .wait = 4},
    {.hide = &L6::Text5, .hide2 = &L6::Alma1, .wait = 0.5f},
    {.show = &L6::Alma2, .wait = 0.2f},
    {.show = &L6::Text6, .wait = 15},
    {.pause = kUnlock, .hide = &L6::Text6, .panel = kClose},
};
}  // namespace

Sequence IIL6::Text() {
    return RunCaptions<L6>(*this, kIIL6);
}

void IIL6::Describe(ClassBuilder<IIL6>& c) {
    c.field("Text1", &L6::Text1)
        .field("Text2", &L6::Text2)
        .field("Text3", &L6::Text3)
        .field("Text4", &L6::Text4)
        .field("Text5", &L6::Text5)
        .field("Text6", &L6::Text6)
        .field("TextOpen", &L6::TextOpen)
        .field("TextClose", &L6::TextClose)
        .field("TextAnimationRoot", &L6::TextAnimationRoot)
        .field("Max1", &L6::Max1)
        .field("Max2", &L6::Max2)
        .field("Smert", &L6::Smert)
        .field("Alma1", &L6::Alma1)
        .field("Alma2", &L6::Alma2)
        .field("Pause", &L6::Pause);
}

}  // namespace game
