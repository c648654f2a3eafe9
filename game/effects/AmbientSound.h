/*
 * Small scene behaviours for sounds and timed visuals, independent of one another. Some begin by
 * themselves in Start(), and the others wait for a call to a method named in their Describe. Those
 * with stages suspend a sequence between steps, for a clip's length or a fixed time. Sounds are
 * changed by assigning a source's clip and then playing it, or by switching whole sound objects on
 * and off.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// A two-stage sound change: `Sound2` once, then `Sound1` once and as the source's own sound,
// then the changer's object goes.
class SmenaSaund1_1 : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> SaundPlay;
    engine::Ref<engine::AudioClip> Sound1;
    engine::Ref<engine::AudioClip> Sound2;
    float openvolum = 0;   // the volume of Sound2
    float openvolum2 = 0;  // the volume of Sound1

    // Saund2() follows after the length of Sound2, so a 4-second Sound2 hands over to Sound1 at 4
    // seconds.
    engine::Sequence Saund() {
        SaundPlay->clip = Sound2;
        SaundPlay->PlayOneShot(Sound2, openvolum);
        co_await engine::Wait(Sound2->length);
        Saund2();
    }
    // Described as a method of its own, so it can also be called directly, which skips Sound2 and
    // its wait.
    void Saund2() {
        SaundPlay->clip = Sound1;
        // `openvolum2` goes to the one-shot only; the Play() after it starts the assigned clip at
        // the source's own volume.
        SaundPlay->PlayOneShot(Sound1, openvolum2);
        SaundPlay->Play();
        // Destruction comes last, when no step of the sequence remains. SaundPlay should sit on
        // another object, since a source on this one would go with it.
        engine::Destroy(gameObject());
    }

    static void Describe(engine::ClassBuilder<SmenaSaund1_1>& c) {
        c.field("SaundPlay", &SmenaSaund1_1::SaundPlay)
            .field("Sound1", &SmenaSaund1_1::Sound1)
            .field("Sound2", &SmenaSaund1_1::Sound2)
            .field("openvolum", &SmenaSaund1_1::openvolum)
            .field("openvolum2", &SmenaSaund1_1::openvolum2)
            .method("Saund", &SmenaSaund1_1::Saund)
            .method("Saund2", &SmenaSaund1_1::Saund2);
    }
};

// As SmenaSaund1_1, but the first stage also starts the source's own playback, so `Sound2` is
// heard twice over. Declares `Sound2` before `Sound1`.
class SaundJenjLS1 : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> SaundPlay;
    engine::Ref<engine::AudioClip> Sound2;
    engine::Ref<engine::AudioClip> Sound1;
    float openvolum = 0;
    float openvolum2 = 0;

    engine::Sequence Saund() {
        SaundPlay->clip = Sound2;
        SaundPlay->PlayOneShot(Sound2, openvolum);
        // This call is what SmenaSaund1_1 lacks: the assigned clip starts alongside the one-shot,
        // at the source's own volume rather than `openvolum`.
        SaundPlay->Play();
        co_await engine::Wait(Sound2->length);
        Saund2();
    }
    // Ends like the second stage of SmenaSaund1_1: Sound1 is both the one-shot and the source's
    // own clip, and then this object is destroyed.
    void Saund2() {
        SaundPlay->clip = Sound1;
        SaundPlay->PlayOneShot(Sound1, openvolum2);
        SaundPlay->Play();
        engine::Destroy(gameObject());
    }

    static void Describe(engine::ClassBuilder<SaundJenjLS1>& c) {
        c.field("SaundPlay", &SaundJenjLS1::SaundPlay)
            .field("Sound2", &SaundJenjLS1::Sound2)
            .field("Sound1", &SaundJenjLS1::Sound1)
            .field("openvolum", &SaundJenjLS1::openvolum)
            .field("openvolum2", &SaundJenjLS1::openvolum2)
            .method("Saund", &SaundJenjLS1::Saund)
            .method("Saund2", &SaundJenjLS1::Saund2);
    }
};

// The gramophone: its record for 17.5 seconds after each use, then its other sound again.
class GramafonL3 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Saund1S;
    engine::Ref<engine::GameObject> Saund2S;

    static constexpr double kRecord = 17.5;

    // The scene therefore opens with Saund2S on, and Saund1S is first heard when Back() has run.
    void Start() { Gramafon(); }
    void Gramafon() {
        Saund1S->SetActive(false);
        Saund2S->SetActive(true);
        StartSequence(Back());
    }

    static void Describe(engine::ClassBuilder<GramafonL3>& c) {
        c.field("Saund1S", &GramafonL3::Saund1S)
            .field("Saund2S", &GramafonL3::Saund2S)
            .method("Gramafon", &GramafonL3::Gramafon);
    }

  private:
    // The exact reverse of the switch in Gramafon(). It is not described, so Gramafon() is its
    // only way in.
    engine::Sequence Back() {
        co_await engine::Wait(kRecord);
        Saund1S->SetActive(true);
        Saund2S->SetActive(false);
    }
};

// A narrated event and its caption.
class AudioPlayLevel : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> SaundLevel;
    engine::Ref<engine::AudioClip> Aidio1;
    engine::Ref<engine::GameObject> AudioText1;

    // The volume is set to 1 on each call, so a level left on the source by something else does
    // not carry over. Nothing in this class hides the caption again.
    void Sobitie1() {
        SaundLevel->clip = Aidio1;
        SaundLevel->volume = 1;
        SaundLevel->Play();
        AudioText1->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<AudioPlayLevel>& c) {
        c.field("SaundLevel", &AudioPlayLevel::SaundLevel)
            .field("Aidio1", &AudioPlayLevel::Aidio1)
            .field("AudioText1", &AudioPlayLevel::AudioText1)
            .method("Sobitie1", &AudioPlayLevel::Sobitie1);
    }
};

// A clock that opens once when used.
class ClockAnim : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TriggerClock;
    engine::Ref<engine::GameObject> ClockAnimationRoot;
    engine::Ref<engine::AnimationClip> ClockOpen;
    engine::Ref<engine::AudioClip> openSound;

    // The disabled collider is what makes the clock open once; no flag is kept, so a direct second
    // call would replay the clip and the sound.
    void Picap() {
        TriggerClock->GetComponentRef<engine::Collider>()->SetEnabled(false);
        auto animation = ClockAnimationRoot->GetComponentRef<engine::Animation>();
        animation->clip = ClockOpen;
        animation->Play();
        // The animation and the sound share one object, so ClockAnimationRoot must carry both
        // components.
        auto audio = ClockAnimationRoot->GetComponentRef<engine::AudioSource>();
        audio->clip = openSound;
        audio->Play();
    }

    static void Describe(engine::ClassBuilder<ClockAnim>& c) {
        c.field("TriggerClock", &ClockAnim::TriggerClock)
            .field("ClockAnimationRoot", &ClockAnim::ClockAnimationRoot)
            .field("ClockOpen", &ClockAnim::ClockOpen)
            .field("openSound", &ClockAnim::openSound)
            .method("Picap", &ClockAnim::Picap);
    }
};

// Dust falling in five stages, three seconds apart; every stage shown stays.
class DustTimer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Dust1;
    engine::Ref<engine::GameObject> Dust2;
    engine::Ref<engine::GameObject> Dust3;
    engine::Ref<engine::GameObject> Dust4;
    engine::Ref<engine::GameObject> Dust5;

    static constexpr double kStage = 3;

    // The stages appear at 0, 3, 6, 9 and 12 seconds. Nothing is switched off in between, so the
    // dust builds up.
    engine::Sequence Start() {
        Dust1->SetActive(true);
        co_await engine::Wait(kStage);
        Dust2->SetActive(true);
        co_await engine::Wait(kStage);
        Dust3->SetActive(true);
        co_await engine::Wait(kStage);
        Dust4->SetActive(true);
        co_await engine::Wait(kStage);
        Dust5->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<DustTimer>& c) {
        c.field("Dust1", &DustTimer::Dust1)
            .field("Dust2", &DustTimer::Dust2)
            .field("Dust3", &DustTimer::Dust3)
            .field("Dust4", &DustTimer::Dust4)
            .field("Dust5", &DustTimer::Dust5);
    }
};

}  // namespace game
