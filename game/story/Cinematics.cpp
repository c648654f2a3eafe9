/*
 * Plays story scenes by switching objects, cameras and colliders on and off, with waits between
 * the steps of a sequence. A scene begins either through a method registered by name in Describe,
 * such as StartScen, or through Start. SinemaScrept and WimLevelIntro run in two parts, the first
 * sequence starting the second as its last step. StartLevel6 also keeps two flags between its
 * steps, from which OnDisable learns what a cut-off opening still has to give back.
 */
#include "game/story/Cinematics.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

void VideoTest::Start() {
    Handheld::PlayFullScreenMovie(kMovie, Color{0, 0, 0, 1},
                                  FullScreenMovieControlMode::CancelOnInput);
}

// ---- SinemaScrept

Sequence SinemaScrept::Scen() {
    VideoCamera->SetActive(false);
    MaxScen->SetActive(true);
    co_await Wait(7);
    co_await Wait(3);
    StartSequence("EndVideo", EndVideo());
}

Sequence SinemaScrept::EndVideo() {
    FadeInOut::Darken(0.5f);
    co_await Wait(0.5);
    MaxScen->SetActive(false);
    TextScen->SetActive(true);
    PlayerCamera->SetEnabled(true);
    PlayerCamera1->SetEnabled(true);
    PlayerCamera2->SetEnabled(true);
    FadeInOut::Lighten(0.3f);
}

// These strings are the names scene content uses, so a renamed member must keep its string. Scen
// and EndVideo have no entry, as StartScen leads to both.
void SinemaScrept::Describe(ClassBuilder<SinemaScrept>& c) {
    c.field("PlayerCamera", &SinemaScrept::PlayerCamera)
        .field("PlayerCamera1", &SinemaScrept::PlayerCamera1)
        .field("PlayerCamera2", &SinemaScrept::PlayerCamera2)
        .field("MaxScen", &SinemaScrept::MaxScen)
        .field("VideoCamera", &SinemaScrept::VideoCamera)
        .field("TextScen", &SinemaScrept::TextScen)
        .method("StartScen", &SinemaScrept::StartScen);
}

// ---- WimLevelIntro

Sequence WimLevelIntro::Intro() {
    co_await Wait(0.5);
    DoorClose->SetActive(true);
    Photo->SetActive(false);
    PhotoDell->SetActive(true);
    Sinema->SetActive(true);
    co_await Wait(1.5);
    StartText->SetActive(true);
    StartSequence("END", END());
}

Sequence WimLevelIntro::END() {
    // The waits in Intro come first: 0.5 + 1.5 + 107 = 109 seconds from StartIntro.
    co_await Wait(107);
    ENDGame->SetActive(true);
    Tady->SetActive(false);
    Alma->SetActive(false);
}

void WimLevelIntro::Describe(ClassBuilder<WimLevelIntro>& c) {
    c.field("Photo", &WimLevelIntro::Photo)
        .field("PhotoDell", &WimLevelIntro::PhotoDell)
        .field("Sinema", &WimLevelIntro::Sinema)
        .field("StartText", &WimLevelIntro::StartText)
        .field("ENDGame", &WimLevelIntro::ENDGame)
        .field("DoorClose", &WimLevelIntro::DoorClose)
        .field("Tady", &WimLevelIntro::Tady)
        .field("Alma", &WimLevelIntro::Alma)
        .method("StartIntro", &WimLevelIntro::StartIntro);
}

// ---- StartIntroL3

void StartIntroL3::Picap() {
    Intro->SetActive(true);
    Object1->SetActive(false);
    TargetM->SetActive(true);
    TartetM2->SetActive(true);
}

void StartIntroL3::Describe(ClassBuilder<StartIntroL3>& c) {
    c.field("Intro", &StartIntroL3::Intro)
        .field("TargetM", &StartIntroL3::TargetM)
        .field("TartetM2", &StartIntroL3::TartetM2)
        .field("Object1", &StartIntroL3::Object1)
        .method("Picap", &StartIntroL3::Picap);
}

// ---- StartIntroL6

Sequence StartIntroL6::Start() {
    // Just the colliders go off here; the two objects stay active, unlike Pause in StartLevel6.
    Pause->GetComponentRef<Collider>()->SetEnabled(false);
    Camera->GetComponentRef<Collider>()->SetEnabled(false);
    PlayerCamera->SetEnabled(false);
    PlayerCamera1->SetEnabled(false);
    StartDialog->SetActive(true);
    TargetM1->SetActive(true);
    Alma->SetActive(true);
    Max->SetActive(true);
    Max2->SetActive(true);
    co_await Wait(0.5);
    TargetCamera->SetActive(true);
}

void StartIntroL6::Describe(ClassBuilder<StartIntroL6>& c) {
    c.field("Alma", &StartIntroL6::Alma)
        .field("TargetM1", &StartIntroL6::TargetM1)
        .field("Max", &StartIntroL6::Max)
        .field("Max2", &StartIntroL6::Max2)
        .field("PlayerCamera", &StartIntroL6::PlayerCamera)
        .field("PlayerCamera1", &StartIntroL6::PlayerCamera1)
        .field("Pause", &StartIntroL6::Pause)
        .field("Camera", &StartIntroL6::Camera)
        .field("TargetCamera", &StartIntroL6::TargetCamera)
        .field("StartDialog", &StartIntroL6::StartDialog);
}

// ---- Level6IntroWIn

Sequence Level6IntroWIn::Start() {
    co_await Wait(10);
    auto animation = CAmeraAnimationRoot->GetComponentRef<Animation>();
    // Play() without a name starts the component's current clip, so the clip has to be set first.
    animation->clip = CameraOpen;
    animation->Play();
    co_await Wait(3.2);
    ENDLevel->SetActive(true);
}

void Level6IntroWIn::Describe(ClassBuilder<Level6IntroWIn>& c) {
    c.field("CAmeraAnimationRoot", &Level6IntroWIn::CAmeraAnimationRoot)
        .field("CameraOpen", &Level6IntroWIn::CameraOpen)
        .field("ENDLevel", &Level6IntroWIn::ENDLevel);
}

// ---- StartLevel6

Sequence StartLevel6::Start() {
    CameraVR->SetActive(false);
    Pause->SetActive(false);
    PlayerCamera->SetEnabled(false);
    PanelrootCamera->SetEnabled(false);
    PlayerCameraWeapon->SetEnabled(false);
    // Set before the first wait, so that OnDisable knows during the waits that the player has
    // something to get back.
    holding_ = true;
    co_await Wait(17.5);
    FadeInOut::Darken(0.9f);
    // From here on HandBack must also lighten the screen. Switched off at 10 seconds, the opening
    // hands back without a fade; at 17.6 seconds, with one.
    darkened_ = true;
    co_await Wait(0.2);
    Max->SetActive(false);
    CamIntro->SetActive(false);
    // HandBack switches these two on as well, because OnDisable calls it without coming through
    // here.
    Pause->SetActive(true);
    CameraVR->SetActive(true);
    TargetM1->SetActive(true);
    HandBack();
    // Control is back at 17.5 + 0.2 = 17.7 seconds and holding_ is false, so OnDisable has nothing
    // left to do from here on. Glava follows at 19.7.
    co_await Wait(2);
    Glava->SetActive(true);
}

// Ends the hold for both ways out, the full run of Start and the cut in OnDisable. With the flags
// cleared, a later OnDisable returns at once.
void StartLevel6::HandBack() {
    Pause->SetActive(true);
    CameraVR->SetActive(true);
    if (darkened_) FadeInOut::Lighten(0.5f);
    PlayerCamera->SetEnabled(true);
    PanelrootCamera->SetEnabled(true);
    PlayerCameraWeapon->SetEnabled(true);
    holding_ = darkened_ = false;
}

// Hands control back when the object is switched off in mid-opening. It returns early if nothing
// is held, if the object is still active (the sequence then goes on to its own HandBack), or if
// the object is being destroyed.
void StartLevel6::OnDisable() {
    // Only a switched-off object stops the opening; a scene going away takes the player too.
    if (!holding_ || gameObject().activeInHierarchy() || gameObject().destroying()) return;
    auto alive = [](GameObject* o) { return o && !o->destroying(); };
    auto aliveCamera = [&](const Ref<engine::Camera>& c) { return c && alive(&c->gameObject()); };
    // HandBack uses these five without a check, so a single one missing or being destroyed calls
    // off the whole return.
    if (!alive(Pause.get()) || !alive(CameraVR.get()) || !aliveCamera(PlayerCamera) ||
        !aliveCamera(PanelrootCamera) || !aliveCamera(PlayerCameraWeapon)) {
        holding_ = false;
        return;
    }
    // CamIntro is not among the five: without it the player still gets control back.
    if (alive(CamIntro.get())) CamIntro->SetActive(false);
    HandBack();
}

void StartLevel6::Describe(ClassBuilder<StartLevel6>& c) {
    c.field("CamIntro", &StartLevel6::CamIntro)
        .field("PlayerCamera", &StartLevel6::PlayerCamera)
        .field("PlayerCameraWeapon", &StartLevel6::PlayerCameraWeapon)
        .field("PanelrootCamera", &StartLevel6::PanelrootCamera)
        .field("Max", &StartLevel6::Max)
        .field("TargetM1", &StartLevel6::TargetM1)
        .field("Pause", &StartLevel6::Pause)
        .field("Glava", &StartLevel6::Glava)
        .field("CameraVR", &StartLevel6::CameraVR);
}

}  // namespace game
