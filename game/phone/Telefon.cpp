/*
 * Scripted phone scenes, built from timed steps that switch scene objects on and off, play clips
 * and run panel animations. Most of the state lives in the scene objects themselves, as whether
 * they are active, so the order of the steps is the logic. Some sequences begin in Start; the
 * others are registered by name, to be started from outside. The classes do not call one another
 * and share just the small helpers at the top.
 */
#include "game/phone/Telefon.h"

#include "framework/effects/VideoTapeFilter.h"
#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

namespace {
// The reference is used untested, so whatever a step switches must be bound in the scene.
void Show(const Ref<GameObject>& o, bool on) {
    o->SetActive(on);
}
void PauseTakesTouches(const Ref<GameObject>& pause, bool on) {
    // Switches the collider alone; the pause object itself stays active.
    pause->GetComponentRef<Collider>()->SetEnabled(on);
}
// The clip becomes the source's current one and plays once over it.
void PlayOnce(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, float volume = 1) {
    source->clip = clip;
    source->PlayOneShot(clip, volume);
}
// Plays the clip on the object's legacy animation; its length.
float PlayPanel(const Ref<GameObject>& root, const Ref<AnimationClip>& clip) {
    auto anim = root->GetComponentRef<Animation>();
    // Play() without a name starts the current clip, so the clip has to be set first.
    anim->clip = clip;
    anim->Play();
    // Returned at once, while the animation is still running: a caller that must follow its end
    // waits this long, others ignore it.
    return clip->length;
}
}  // namespace

// ---- TelefonUpravlenie ----

Sequence TelefonUpravlenie::ActiveTelefon() {
    // The path that ends the scene. Its waits add up to 2 + 5.3 + 2, so the new scene is loaded
    // 9.3 seconds after the start.
    PlayOnce(ZvukSource, PolojitSound);
    // The call controls go before the first wait, so they are not on screen while the rest plays
    // out.
    Show(TelefonZvonokAnimation, false);
    Show(Otvet, false);
    Show(Polojit, false);
    Show(DinamikON, true);
    Show(ReverZone, true);
    Show(Otvet2, true);
    co_await Wait(2);
    PlayerCamera->gameObject().GetComponentRef<framework::VideoTapeFilter>()->SetEnabled(true);
    Show(OtvetitSound, true);
    co_await Wait(5.3);
    FadeInOut::Darken(0.3f);
    // Leaves the darkening time to be seen before the scene is replaced.
    co_await Wait(2);
    SceneManager::LoadScene("TheEND");
}

float TelefonUpravlenie::PlayStrip(const Ref<AnimationClip>& clip) {
    return PlayPanel(ObjectRootAnimationBG, clip);
}

Sequence TelefonUpravlenie::Brake() {
    // Takes the call controls away, plays the locking strip, shows Zamok for 3 seconds and hands
    // over to OnBrake. With a locking clip of 1 second, Zamok appears at 1 second and goes at 4.
    PlayOnce(ZvukSource, PolojitSound);
    Show(TelefonZvonokAnimation, false);
    Show(Otvet, false);
    Show(Polojit, false);
    // The length is kept rather than waited for at once, so TelefonText disappears as the strip
    // starts and not after it.
    float lock = PlayStrip(SpriteBGNizBloc);
    Show(TelefonText, false);
    co_await Wait(lock);
    Show(Zamok, true);
    co_await Wait(3);
    // Runs as a sequence of its own: Brake does not wait for it and ends here.
    StartSequence("OnBrake", OnBrake());
}

Sequence TelefonUpravlenie::OnBrake() {
    // Undoes Brake in reverse: Zamok goes, the strip unlocks, and the controls come back once that
    // clip's length has passed. TelefonText follows 0.3 seconds later.
    Show(Zamok, false);
    float unlock = PlayStrip(SpriteBGNizUnloc);
    co_await Wait(unlock);
    Show(TelefonZvonokAnimation, true);
    Show(Otvet, true);
    Show(Polojit, true);
    co_await Wait(0.3);
    Show(TelefonText, true);
}

void TelefonUpravlenie::Describe(ClassBuilder<TelefonUpravlenie>& c) {
    c.field("PlayerCamera", &TelefonUpravlenie::PlayerCamera)
        .field("ZvukSource", &TelefonUpravlenie::ZvukSource)
        .field("PolojitSound", &TelefonUpravlenie::PolojitSound)
        .field("OtvetitSound", &TelefonUpravlenie::OtvetitSound)
        .field("TelefonZvonokAnimation", &TelefonUpravlenie::TelefonZvonokAnimation)
        .field("Otvet", &TelefonUpravlenie::Otvet)
        .field("Otvet2", &TelefonUpravlenie::Otvet2)
        .field("Polojit", &TelefonUpravlenie::Polojit)
        .field("TelefonText", &TelefonUpravlenie::TelefonText)
        .field("ObjectRootAnimationBG", &TelefonUpravlenie::ObjectRootAnimationBG)
        .field("SpriteBGNizBloc", &TelefonUpravlenie::SpriteBGNizBloc)
        .field("SpriteBGNizUnloc", &TelefonUpravlenie::SpriteBGNizUnloc)
        .field("Zamok", &TelefonUpravlenie::Zamok)
        .field("DinamikON", &TelefonUpravlenie::DinamikON)
        .field("ReverZone", &TelefonUpravlenie::ReverZone)
        .method("ActiveTelefon", &TelefonUpravlenie::ActiveTelefon)
        .method("Brake", &TelefonUpravlenie::Brake)
        .method("OnBrake", &TelefonUpravlenie::OnBrake);
}

// ---- TelefonPicap ----

Sequence TelefonPicap::Picap() {
    // The wait is taken from the clip, so a longer or shorter recording moves the door change
    // along with it.
    Show(TelefonObject, false);
    PlayOnce(SaundRazgovor, PicapSaund, 0.7f);
    co_await Wait(PicapSaund->length);
    Picap1();
}

void TelefonPicap::Picap1() {
    // A separate step, registered by name as well, so its result can be had without the recording.
    // The door is two objects, and they have to be switched together to show one state.
    Show(TelefonCnopca, true);
    Show(DoorOpen, true);
    Show(DoorClose, false);
}

void TelefonPicap::Blackout(bool dark) {
    // Both cameras and the two scare objects are tied to one flag in opposite senses, so a call
    // leaves either the picture or the scare, not a mix.
    Camera1->SetEnabled(!dark);
    Camera2->SetEnabled(!dark);
    Show(SaundGHUM, dark);
    Show(Ispug, dark);
}

Sequence TelefonPicap::Liza2() {
    // Three dark spells, the last the longest: 0 to 0.15, 0.30 to 0.45 and 0.80 to 1.30 seconds.
    Blackout(true);
    co_await Wait(0.15);
    Blackout(false);
    co_await Wait(0.15);
    Blackout(true);
    co_await Wait(0.15);
    Blackout(false);
    co_await Wait(0.35);
    Blackout(true);
    co_await Wait(0.5);
    // The run has to end on false, or the cameras would stay off.
    Blackout(false);
    // Horror1 goes just after the last dark spell, in the same step that brings the cameras back,
    // so no frame passes between the two.
    Show(Horror1, false);
    PlayOnce(SaundObjectPlay, SaundPlay, volume);
}

void TelefonPicap::Describe(ClassBuilder<TelefonPicap>& c) {
    c.field("TelefonObject", &TelefonPicap::TelefonObject)
        .field("TelefonCnopca", &TelefonPicap::TelefonCnopca)
        .field("DoorOpen", &TelefonPicap::DoorOpen)
        .field("DoorClose", &TelefonPicap::DoorClose)
        .field("Camera1", &TelefonPicap::Camera1)
        .field("Camera2", &TelefonPicap::Camera2)
        .field("Ispug", &TelefonPicap::Ispug)
        .field("SaundGHUM", &TelefonPicap::SaundGHUM)
        .field("Horror1", &TelefonPicap::Horror1)
        .field("SaundObjectPlay", &TelefonPicap::SaundObjectPlay)
        .field("SaundPlay", &TelefonPicap::SaundPlay)
        .field("volume", &TelefonPicap::volume)
        .field("SaundRazgovor", &TelefonPicap::SaundRazgovor)
        .field("PicapSaund", &TelefonPicap::PicapSaund)
        .method("Picap", &TelefonPicap::Picap)
        .method("Picap1", &TelefonPicap::Picap1)
        .method("Liza2", &TelefonPicap::Liza2);
}

// ---- TimerTelefon ----

Sequence TimerTelefon::Start() {
    // Start is itself the sequence. The waits count from the step before, so the steps fall at 10,
    // 45, 50 and 55 seconds; changing one wait shifts all that follow.
    co_await Wait(10);
    Show(Shagi, true);
    co_await Wait(35);
    Show(Boom, true);
    Show(StrashniyZvuk, true);
    co_await Wait(5);
    // The two phone objects change places within one step, with no wait between them.
    Show(TelefonOFF, false);
    Show(TelefonON, true);
    co_await Wait(5);
    Show(PicapTelefon, true);
}

void TimerTelefon::Describe(ClassBuilder<TimerTelefon>& c) {
    c.field("TelefonON", &TimerTelefon::TelefonON)
        .field("TelefonOFF", &TimerTelefon::TelefonOFF)
        .field("StrashniyZvuk", &TimerTelefon::StrashniyZvuk)
        .field("Boom", &TimerTelefon::Boom)
        .field("Shagi", &TimerTelefon::Shagi)
        .field("PicapTelefon", &TimerTelefon::PicapTelefon);
}

// ---- TelefonONOFF ----

void TelefonONOFF::Picap() {
    // Disables the trigger's collider and not its object, so it takes no further contacts while
    // anything else on it goes on.
    TriggerTelefon->GetComponentRef<Collider>()->SetEnabled(false);
    Show(TelefonON, false);
    Show(TelefonOFF, true);
}

void TelefonONOFF::Describe(ClassBuilder<TelefonONOFF>& c) {
    c.field("TelefonON", &TelefonONOFF::TelefonON)
        .field("TelefonOFF", &TelefonONOFF::TelefonOFF)
        .field("TriggerTelefon", &TelefonONOFF::TriggerTelefon)
        .method("Picap", &TelefonONOFF::Picap);
}

// ---- TelefonOtvet ----

void TelefonOtvet::Start() {
    StartSequence("Otvet", Otvet());
}

Sequence TelefonOtvet::Otvet() {
    // Held off for the whole conversation and given back after the last caption. An early exit
    // added in between would have to give it back too.
    PauseTakesTouches(Pause, false);
    co_await Wait(3);
    PlayPanel(TextAnimationRoot, TextOpen);
    // Lets the panel begin opening first, so the first caption appears 3.5 seconds after the
    // start.
    co_await Wait(0.5);
    // Pointers to the members, in speaking order. A caption's position picks its duration, so the
    // wait table needs an entry for each label, in the same order.
    const Ref<GameObject>* labels[] = {&Label1, &Label2, &Label3, &Label4,  &Label5, &Label6,
                                       &Label7, &Label8, &Label9, &Label10, &Label11};
    for (size_t i = 0; i < std::size(labels); ++i) {
        // The previous caption goes before the next comes, so they do not overlap: at i = 2 Label2
        // is hidden and Label3 shown. The first has none before it.
        if (i > 0) Show(*labels[i - 1], false);
        Show(*labels[i], true);
        co_await Wait(kCaptionWaits[i]);
    }
    // The loop hides a caption when the next one comes, which leaves the last to be hidden here.
    Show(Label11, false);
    PlayPanel(TextAnimationRoot, TextClose);
    PauseTakesTouches(Pause, true);
    // From here on the scene is handed to the next task in a single step: the closing animation is
    // not waited for.
    Show(CameraOFF, false);
    Show(CameraON, true);
    Show(Batt1, true);
    Show(Batt2, true);
    Show(OFFTelefon, true);
    Show(CameraPoisk, true);
    Show(Zadanie, true);
}

void TelefonOtvet::Describe(ClassBuilder<TelefonOtvet>& c) {
    c.field("Label1", &TelefonOtvet::Label1)
        .field("Label2", &TelefonOtvet::Label2)
        .field("Label3", &TelefonOtvet::Label3)
        .field("Label4", &TelefonOtvet::Label4)
        .field("Label5", &TelefonOtvet::Label5)
        .field("Label6", &TelefonOtvet::Label6)
        .field("Label7", &TelefonOtvet::Label7)
        .field("Label8", &TelefonOtvet::Label8)
        .field("Label9", &TelefonOtvet::Label9)
        .field("Label10", &TelefonOtvet::Label10)
        .field("Label11", &TelefonOtvet::Label11)
        .field("CameraOFF", &TelefonOtvet::CameraOFF)
        .field("CameraON", &TelefonOtvet::CameraON)
        .field("Batt1", &TelefonOtvet::Batt1)
        .field("Batt2", &TelefonOtvet::Batt2)
        .field("CameraPoisk", &TelefonOtvet::CameraPoisk)
        .field("TextOpen", &TelefonOtvet::TextOpen)
        .field("TextClose", &TelefonOtvet::TextClose)
        .field("TextAnimationRoot", &TelefonOtvet::TextAnimationRoot)
        .field("Zadanie", &TelefonOtvet::Zadanie)
        .field("Pause", &TelefonOtvet::Pause)
        .field("OFFTelefon", &TelefonOtvet::OFFTelefon)
        .method("Otvet", &TelefonOtvet::Otvet);
}

// ---- TelefonPicapL1 ----

void TelefonPicapL1::Picap() {
    // Takes effect at once, with no sequence and no waits.
    Show(Telefon, false);
    Show(TextLevel, true);
    Show(Saund, true);
}

void TelefonPicapL1::Describe(ClassBuilder<TelefonPicapL1>& c) {
    c.field("Telefon", &TelefonPicapL1::Telefon)
        .field("TextLevel", &TelefonPicapL1::TextLevel)
        .field("Saund", &TelefonPicapL1::Saund)
        .method("Picap", &TelefonPicapL1::Picap);
}

// ---- TelefonUPL11 ----

void TelefonUPL11::Picap() {
    // Left disabled when this method returns. TelefonRazgovorL11 enables the collider of its own
    // Pause near the end of its conversation.
    PauseTakesTouches(Pause, false);
    Show(ZVUKTelefon, true);
    Show(TelefonUP, false);
    Show(DialgStart, true);
}

void TelefonUPL11::Describe(ClassBuilder<TelefonUPL11>& c) {
    c.field("DialgStart", &TelefonUPL11::DialgStart)
        .field("TelefonUP", &TelefonUPL11::TelefonUP)
        .field("ZVUKTelefon", &TelefonUPL11::ZVUKTelefon)
        .field("Pause", &TelefonUPL11::Pause)
        .method("Picap", &TelefonUPL11::Picap);
}

// ---- TelefonRazgovorL11 ----

void TelefonRazgovorL11::Start() {
    StartSequence("Otvet", Otvet());
}

Sequence TelefonRazgovorL11::Otvet() {
    // Unlike TelefonOtvet, this conversation does not disable the pause collider itself; it just
    // enables it at the end.
    co_await Wait(3);
    PlayPanel(TextAnimationRoot, TextOpen);
    co_await Wait(0.5);
    // Twelve captions here, paired by position with the wait table in the same way, so a label
    // added or moved needs its duration added or moved too.
    const Ref<GameObject>* labels[] = {&Label1, &Label2, &Label3, &Label4,  &Label5,  &Label6,
                                       &Label7, &Label8, &Label9, &Label10, &Label11, &Label12};
    for (size_t i = 0; i < std::size(labels); ++i) {
        // Same hand-over as in TelefonOtvet: at i = 11 Label11 gives way to Label12, which stays
        // until after the loop.
        if (i > 0) Show(*labels[i - 1], false);
        Show(*labels[i], true);
        co_await Wait(kCaptionWaits[i]);
    }
    Show(SaundOFF, false);
    Show(SaundON, true);
    Show(Label12, false);
    Show(Anfriz, true);
    Show(SaundENDTelefon, true);
    // Keeps ENDGame one second behind the closing sound and Anfriz.
    co_await Wait(1);
    Show(ENDGame, true);
    PauseTakesTouches(Pause, true);
    // The length returned is ignored, so the sequence ends while the panel is still closing.
    PlayPanel(TextAnimationRoot, TextClose);
}

void TelefonRazgovorL11::Describe(ClassBuilder<TelefonRazgovorL11>& c) {
    c.field("Label1", &TelefonRazgovorL11::Label1)
        .field("Label2", &TelefonRazgovorL11::Label2)
        .field("Label3", &TelefonRazgovorL11::Label3)
        .field("Label4", &TelefonRazgovorL11::Label4)
        .field("Label5", &TelefonRazgovorL11::Label5)
        .field("Label6", &TelefonRazgovorL11::Label6)
        .field("Label7", &TelefonRazgovorL11::Label7)
        .field("Label8", &TelefonRazgovorL11::Label8)
        .field("Label9", &TelefonRazgovorL11::Label9)
        .field("Label10", &TelefonRazgovorL11::Label10)
        .field("Label11", &TelefonRazgovorL11::Label11)
        .field("Label12", &TelefonRazgovorL11::Label12)
        .field("SaundENDTelefon", &TelefonRazgovorL11::SaundENDTelefon)
        .field("TextOpen", &TelefonRazgovorL11::TextOpen)
        .field("TextClose", &TelefonRazgovorL11::TextClose)
        .field("TextAnimationRoot", &TelefonRazgovorL11::TextAnimationRoot)
        .field("Anfriz", &TelefonRazgovorL11::Anfriz)
        .field("ENDGame", &TelefonRazgovorL11::ENDGame)
        .field("SaundOFF", &TelefonRazgovorL11::SaundOFF)
        .field("SaundON", &TelefonRazgovorL11::SaundON)
        .field("Pause", &TelefonRazgovorL11::Pause)
        .method("Otvet", &TelefonRazgovorL11::Otvet);
}

}  // namespace game
