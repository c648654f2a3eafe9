/*
 * Runs the timed steps of a switchable lamp and of two lamps that go out in turn, and binds both
 * classes' members by name. Picap reads lampclose to choose Open or Close; both end in Flip, which
 * writes the flag back for the next use.
 */
#include "game/effects/Lights.h"

namespace game {

engine::Sequence LampaConfig::Flip(bool on) {
    engine::Ref<engine::Collider> use = LampOFFpicap->GetComponentRef<engine::Collider>();
    // Off until lampclose is written below: a Picap during the wait would still read the old value
    // and repeat the same flip.
    use->SetEnabled(false);
    engine::Ref<engine::AudioSource> audio = LampRoot->GetComponentRef<engine::AudioSource>();
    audio->clip = on ? openSound : closeSound;
    audio->volume = on ? openvolum : closevolum;
    audio->Play();
    LampOFF->SetActive(!on);
    LampON->SetActive(on);
    co_await engine::Wait(0.3);
    lampclose = !on;
    use->SetEnabled(true);
}

void LampaConfig::Describe(engine::ClassBuilder<LampaConfig>& c) {
    c.field("LampRoot", &LampaConfig::LampRoot)
        .field("LampOFFpicap", &LampaConfig::LampOFFpicap)
        .field("lampclose", &LampaConfig::lampclose)
        .field("openSound", &LampaConfig::openSound)
        .field("closeSound", &LampaConfig::closeSound)
        .field("openvolum", &LampaConfig::openvolum)
        .field("closevolum", &LampaConfig::closevolum)
        .field("LampOFF", &LampaConfig::LampOFF)
        .field("LampON", &LampaConfig::LampON)
        .method("Picap", &LampaConfig::Picap)
        .method("Open", &LampaConfig::Open)
        .method("Close", &LampaConfig::Close);
}

engine::Sequence LampL5::GoOut() {
    co_await engine::Wait(0.5);
    L1ON->SetActive(false);
    L1OFF->SetActive(true);
    // Counted from the first swap, so the second lamp goes out 0.5 + 1.5 = 2 seconds after the
    // start.
    co_await engine::Wait(1.5);
    L2ON->SetActive(false);
    L2OFF->SetActive(true);
}

void LampL5::Describe(engine::ClassBuilder<LampL5>& c) {
    c.field("L1ON", &LampL5::L1ON)
        .field("L1OFF", &LampL5::L1OFF)
        .field("L2ON", &LampL5::L2ON)
        .field("L2OFF", &LampL5::L2OFF);
}

}  // namespace game
