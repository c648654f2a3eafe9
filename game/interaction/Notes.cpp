/*
 * Shows and hides on-screen notes and hints by switching game objects on and off, with a sound or
 * an animation clip where one is set up. Describe registers the open and close methods by name,
 * while the two Start methods begin on their own. The classes share no state, just the two helpers
 * below, and their object references must be set before a method runs.
 */
#include "game/interaction/Notes.h"

namespace game {

namespace {

// The clip plays once on top of what the source is already playing. `holder` must carry an
// AudioSource.
void PlayOn(engine::GameObject& holder, const engine::Ref<engine::AudioClip>& clip, float volume) {
    holder.GetComponentRef<engine::AudioSource>()->PlayOneShot(clip, volume);
}

// The clip is assigned before Play, because Play starts the clip the component holds at that
// moment.
void PlayClip(engine::GameObject& root, const engine::Ref<engine::AnimationClip>& clip) {
    engine::Ref<engine::Animation> anim = root.GetComponentRef<engine::Animation>();
    anim->clip = clip;
    anim->Play();
}

}  // namespace

void ZapiskaLevel::Picap() {
    // With the collider off the note cannot be tapped again while its view is open; closePicap has
    // to run to make it tappable again.
    ZAPOBJ->GetComponentRef<engine::Collider>()->SetEnabled(false);
    PlayOn(*Source, openSound, 0.6f);
    Zapiska->SetActive(true);
}

void ZapiskaLevel::closePicap() {
    ZAPOBJ->GetComponentRef<engine::Collider>()->SetEnabled(true);
    PlayOn(*Source, closeSound, 0.6f);
    Zapiska->SetActive(false);
}

void ZapiskaLevel::Describe(engine::ClassBuilder<ZapiskaLevel>& c) {
    c.field("ZAPOBJ", &ZapiskaLevel::ZAPOBJ)
        .field("Zapiska", &ZapiskaLevel::Zapiska)
        .field("openSound", &ZapiskaLevel::openSound)
        .field("closeSound", &ZapiskaLevel::closeSound)
        .field("Source", &ZapiskaLevel::Source);
    c.method("Picap", &ZapiskaLevel::Picap).method("closePicap", &ZapiskaLevel::closePicap);
}

// `dclosed` is true while the note is hidden, so with its default the first call opens and the
// second closes. Open and Close set the flag themselves, which keeps the toggle in step when they
// are called directly.
void Opisanie1Level1::opendoor() {
    if (dclosed)
        Open();
    else
        Close();
}

void Opisanie1Level1::Open() {
    Zapiska1->SetActive(true);
    dclosed = false;
}

void Opisanie1Level1::Close() {
    Zapiska1->SetActive(false);
    dclosed = true;
}

void Opisanie1Level1::Describe(engine::ClassBuilder<Opisanie1Level1>& c) {
    c.field("Zapiska1", &Opisanie1Level1::Zapiska1).field("dclosed", &Opisanie1Level1::dclosed);
    c.method("opendoor", &Opisanie1Level1::opendoor)
        .method("Open", &Opisanie1Level1::Open)
        .method("Close", &Opisanie1Level1::Close);
}

// A one-way change: no method of this class turns the panels back.
void KasetaPicap::Picap() {
    KasetaOFFPanelroot->SetActive(false);
    KasetaONPanelroot->SetActive(true);
    TVEcranON->SetActive(true);
    TextVHS->SetActive(true);
    VHS->SetActive(false);
}

void KasetaPicap::Describe(engine::ClassBuilder<KasetaPicap>& c) {
    c.field("KasetaOFFPanelroot", &KasetaPicap::KasetaOFFPanelroot)
        .field("KasetaONPanelroot", &KasetaPicap::KasetaONPanelroot)
        .field("TVEcranON", &KasetaPicap::TVEcranON)
        .field("TextVHS", &KasetaPicap::TextVHS)
        .field("VHS", &KasetaPicap::VHS);
    c.method("Picap", &KasetaPicap::Picap);
}

void TXTLevel2::Start() {
    AudioText1->SetActive(true);
}

void TXTLevel2::Describe(engine::ClassBuilder<TXTLevel2>& c) {
    c.field("AudioText1", &TXTLevel2::AudioText1);
}

// Both clips run on the same Animation component, so the closing clip takes the opening one's
// place after the wait.
engine::Sequence KeyInfoL5::Start() {
    PlayClip(*TextAnimationRoot, TextOpen);
    TextLebel1->SetActive(true);
    co_await engine::Wait(5);
    TextLebel1->SetActive(false);
    PlayClip(*TextAnimationRoot, TextClose);
}

void KeyInfoL5::Describe(engine::ClassBuilder<KeyInfoL5>& c) {
    c.field("TextLebel1", &KeyInfoL5::TextLebel1)
        .field("TextOpen", &KeyInfoL5::TextOpen)
        .field("TextClose", &KeyInfoL5::TextClose)
        .field("TextAnimationRoot", &KeyInfoL5::TextAnimationRoot);
}

}  // namespace game
