/*
 * Runs the last finale from Picap, which sets the stage in one frame and starts END for the timed
 * part. END slows the game and later restores it through SlowMotion, which records the state in
 * slowed_. OnDisable and OnDestroy read that flag to undo the slowdown if the finale is cut short.
 */
#include "game/flow/TheENDLL11.h"

#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/LeaveLevel.h"

namespace game {

using namespace engine;

void TheENDLL11::Picap() {
    Spher->SetActive(false);
    Freez->SetActive(true);
    DoorOPEN->SetActive(false);
    Pause->GetComponentRef<Collider>()->SetEnabled(false);
    PlayerCamera->SetEnabled(false);
    PlayerCamera1->SetEnabled(false);
    PlayerCamera2->SetEnabled(false);
    MaxSinema->SetActive(true);
    AllesaSinema->SetActive(true);
    StartSequence("END", END());
}

Sequence TheENDLL11::END() {
    co_await Wait(1);
    SlowMotion(true);
    // Game time: at 0.3 these 3 seconds last 10 real ones.
    co_await Wait(3);
    SlowMotion(false);
    AllesaCrash->SetActive(true);
    co_await Wait(2);
    FadeInOut::Darken(0.15f);
    // Normal speed is back by now, so this wait is 5.3 real seconds; with the earlier ones the
    // finale takes about 18.3.
    co_await Wait(5.3);
    MaxCamera->GetComponentRef<Camera>()->SetEnabled(false);
    LeaveLevel(Player, PlayerPanelroot, "Dead2");
}

// Time and the three sources' pitch change together, so the sound drags at the same 0.3 as the
// picture.
void TheENDLL11::SlowMotion(bool on) {
    float scale = on ? kSlowMotion : 1.f;
    slowed_ = on;
    Time::SetTimeScale(scale);
    Saund1->pitch = scale;
    Saund2->pitch = scale;
    Saund3->pitch = scale;
}

void TheENDLL11::OnDisable() {
    // Switching the object off stops the finale; disabling only the component does not.
    if (slowed_ && (gameObject().destroying() || !gameObject().activeInHierarchy())) OnDestroy();
}

void TheENDLL11::OnDestroy() {
    if (!slowed_) return;
    // Cleared first, so that a teardown which calls both OnDisable and OnDestroy resets the speed
    // only once.
    slowed_ = false;
    Time::SetTimeScale(1);
    // On teardown the sources may already be gone.
    for (auto* s : {&Saund1, &Saund2, &Saund3})
        if (*s) (*s)->pitch = 1;
}

void TheENDLL11::Describe(ClassBuilder<TheENDLL11>& c) {
    c.field("MaxSinema", &TheENDLL11::MaxSinema)
        .field("AllesaSinema", &TheENDLL11::AllesaSinema)
        .field("PlayerCamera", &TheENDLL11::PlayerCamera)
        .field("PlayerCamera1", &TheENDLL11::PlayerCamera1)
        .field("PlayerCamera2", &TheENDLL11::PlayerCamera2)
        .field("MaxCamera", &TheENDLL11::MaxCamera)
        .field("DoorOPEN", &TheENDLL11::DoorOPEN)
        .field("Freez", &TheENDLL11::Freez)
        .field("Player", &TheENDLL11::Player)
        .field("PlayerPanelroot", &TheENDLL11::PlayerPanelroot)
        .field("Spher", &TheENDLL11::Spher)
        .field("AllesaCrash", &TheENDLL11::AllesaCrash)
        .field("Saund1", &TheENDLL11::Saund1)
        .field("Saund2", &TheENDLL11::Saund2)
        .field("Saund3", &TheENDLL11::Saund3)
        .field("Pause", &TheENDLL11::Pause)
        .method("Picap", &TheENDLL11::Picap)
        .method("END", &TheENDLL11::END);
}

}  // namespace game
