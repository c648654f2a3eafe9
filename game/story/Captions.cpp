#include "game/story/Captions.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

void PlayClipOn(GameObject& root, const Ref<AnimationClip>& clip) {
    auto animation = root.GetComponentRef<Animation>();
    animation->clip = clip;
    animation->Play();
}

void DarkenScreen(float speed) {
    FadeInOut::Darken(speed);
}

void CaptionRun::HandBackPause(Ref<GameObject>& pause) {
    if (!pauseLocked || gameObject().activeInHierarchy() || gameObject().destroying()) return;
    pauseLocked = false;
    if (!pause || pause->destroying()) return;
    if (auto* collider = pause->GetComponent<Collider>()) collider->SetEnabled(true);
}

namespace {
using O = CaptionOp;
}  // namespace

// ---- TextIntroPlay

namespace {
using TI = TextIntroPlay;
constexpr CaptionStep<TI> kTextIntroPlay[] = {
    {O::Wait, nullptr, 14}, {O::Hide, &TI::Text1}, {O::Show, &TI::Text2},
    {O::Wait, nullptr, 14}, {O::Hide, &TI::Text2}, {O::Show, &TI::Text3},
    {O::Wait, nullptr, 11}, {O::Hide, &TI::Text3}, {O::Show, &TI::Text4},
    {O::Wait, nullptr, 22}, {O::Hide, &TI::Text4}, {O::Darken, nullptr, 0.1f},
    {O::Wait, nullptr, 6},  {O::NextLoad},
};
}  // namespace

Sequence TextIntroPlay::Start() {
    Text1->SetActive(true);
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
constexpr CaptionStep<TS> kTextStart[] = {
    {O::PauseOff},
    {O::Wait, nullptr, 0.8f},
    {O::PlayOpen},
    {O::Show, &TS::TextLebel1},
    {O::Wait, nullptr, 5.5f},
    {O::Hide, &TS::TextLebel1},
    {O::Show, &TS::TextLabel2},
    {O::Wait, nullptr, 2},
    {O::Show, &TS::Telefon},
    {O::Wait, nullptr, 4},
    {O::Hide, &TS::TextLabel2},
    {O::Show, &TS::TextLabel3},
    {O::Wait, nullptr, 4.2f},
    {O::Hide, &TS::TextLabel3},
    {O::Show, &TS::UnFreez},
    {O::PlayClose},
    {O::Wait, nullptr, 1},
    {O::Show, &TS::StartLogo},
    {O::PauseOn},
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
constexpr CaptionStep<L4> kIIL4[] = {
    {O::PauseOff},
    {O::PlayOpen},
    {O::Wait, nullptr, 1},
    {O::Show, &L4::Text1},
    {O::Wait, nullptr, 5},
    {O::Hide, &L4::Text1},
    {O::Show, &L4::Text2},
    {O::Wait, nullptr, 13.5f},
    {O::Hide, &L4::Text2},
    {O::Show, &L4::Text3},
    {O::Wait, nullptr, 9.6f},
    {O::Hide, &L4::Text3},
    {O::Show, &L4::Text4},
    {O::Wait, nullptr, 13.2f},
    {O::Hide, &L4::Text4},
    {O::Show, &L4::Text5},
    {O::Wait, nullptr, 10.5f},
    {O::Hide, &L4::Text5},
    {O::Show, &L4::Text6},
    {O::Wait, nullptr, 13.3f},
    {O::Hide, &L4::Text6},
    {O::Show, &L4::Text7},
    {O::Wait, nullptr, 12.3f},
    {O::Hide, &L4::Text7},
    {O::Show, &L4::Text8},
    {O::Wait, nullptr, 16.5f},
    {O::Hide, &L4::Text8},
    {O::Show, &L4::Text9},
    {O::Wait, nullptr, 11},
    {O::Hide, &L4::Text9},
    {O::PlayClose},
    {O::PauseOn},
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
constexpr CaptionStep<L6> kIIL6[] = {
    {O::PauseOff},
    {O::PlayOpen},
    {O::Wait, nullptr, 1},
    {O::Show, &L6::Text1},
    {O::Wait, nullptr, 8},
    {O::Hide, &L6::Text1},
    {O::Show, &L6::Text2},
    {O::Wait, nullptr, 8},
    {O::Hide, &L6::Text2},
    {O::Show, &L6::Text3},
    {O::Wait, nullptr, 7},
    {O::Hide, &L6::Text3},
    {O::Show, &L6::Text4},
    {O::Wait, nullptr, 13.5f},
    {O::Hide, &L6::Text4},
    {O::Show, &L6::Text5},
    {O::Wait, nullptr, 2},
    // Max falls.
    {O::Hide, &L6::Max1},
    {O::Show, &L6::Smert},
    {O::Show, &L6::Max2},
    {O::Wait, nullptr, 4},
    {O::Hide, &L6::Text5},
    {O::Hide, &L6::Alma1},
    {O::Wait, nullptr, 0.5f},
    {O::Show, &L6::Alma2},
    {O::Wait, nullptr, 0.2f},
    {O::Show, &L6::Text6},
    {O::Wait, nullptr, 15},
    {O::Hide, &L6::Text6},
    {O::PlayClose},
    {O::PauseOn},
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
