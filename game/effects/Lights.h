#pragma once
#include "engine/Engine.h"

namespace game {

// A light that flickers at random from the moment it starts: on phases of their own brightness,
// off phases, each of a random length. `WithModels` also swaps the lit and the dark lamp model.
template <bool WithModels>
class FlickerLight : public engine::Behaviour {
  public:
    float minFlickerSpeed = 0.01f;
    float maxFlickerSpeed = 0.1f;
    float minLightIntensity = 0;
    float maxLightIntensity = 1;

    void Start() { StartSequence(Flicker()); }

  protected:
    engine::Sequence Flicker() {
        engine::Ref<engine::Light> light = GetComponentRef<engine::Light>();
        for (;;) {
            light->SetEnabled(true);
            light->intensity = engine::Random::Range(minLightIntensity, maxLightIntensity);
            if constexpr (WithModels) ShowLit(true);
            co_await engine::Wait(engine::Random::Range(minFlickerSpeed, maxFlickerSpeed));
            light->SetEnabled(false);
            if constexpr (WithModels) ShowLit(false);
            co_await engine::Wait(engine::Random::Range(minFlickerSpeed, maxFlickerSpeed));
        }
    }
    virtual void ShowLit(bool) {}

    template <class T>
    static void DescribeFlicker(engine::ClassBuilder<T>& c) {
        c.field("minFlickerSpeed", &FlickerLight::minFlickerSpeed)
            .field("maxFlickerSpeed", &FlickerLight::maxFlickerSpeed)
            .field("minLightIntensity", &FlickerLight::minLightIntensity)
            .field("maxLightIntensity", &FlickerLight::maxLightIntensity);
    }
};

class Lamp : public FlickerLight<false> {
  public:
    static void Describe(engine::ClassBuilder<Lamp>& c) { DescribeFlicker(c); }
};

class LightFlicker : public FlickerLight<true> {
  public:
    engine::Ref<engine::GameObject> Lamp;
    engine::Ref<engine::GameObject> LampOFF;

    static void Describe(engine::ClassBuilder<LightFlicker>& c) {
        DescribeFlicker(c);
        c.field("Lamp", &LightFlicker::Lamp).field("LampOFF", &LightFlicker::LampOFF);
    }

  protected:
    void ShowLit(bool lit) override {
        Lamp->SetActive(lit);
        LampOFF->SetActive(!lit);
    }
};

// A lamp with a switch: each use flips it; the look changes at once, the flag and the use volume
// come back 0.3 seconds later.
class LampaConfig : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LampRoot;
    engine::Ref<engine::GameObject> LampOFFpicap;
    bool lampclose = true;
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AudioClip> closeSound;
    float openvolum = 0;
    float closevolum = 0;
    engine::Ref<engine::GameObject> LampOFF;
    engine::Ref<engine::GameObject> LampON;

    void Picap() {
        if (lampclose)
            StartSequence("Open", Open());
        else
            StartSequence("Close", Close());
    }
    engine::Sequence Open() { return Flip(true); }
    engine::Sequence Close() { return Flip(false); }

    static void Describe(engine::ClassBuilder<LampaConfig>& c);

  private:
    engine::Sequence Flip(bool on);
};

// Two lamps that go out on cue after the level starts.
class LampL5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> L1ON;
    engine::Ref<engine::GameObject> L1OFF;
    engine::Ref<engine::GameObject> L2ON;
    engine::Ref<engine::GameObject> L2OFF;

    void Start() { StartSequence(GoOut()); }
    engine::Sequence GoOut();

    static void Describe(engine::ClassBuilder<LampL5>& c);
};

// A picture that swaps to its other state when used.
class KartiniONOFL5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CartinaOFF;
    engine::Ref<engine::GameObject> CartinaON;
    engine::Ref<engine::GameObject> Picap1;

    void Picap() {
        Picap1->SetActive(false);
        CartinaOFF->SetActive(false);
        CartinaON->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<KartiniONOFL5>& c) {
        c.field("CartinaOFF", &KartiniONOFL5::CartinaOFF)
            .field("CartinaON", &KartiniONOFL5::CartinaON)
            .field("Picap1", &KartiniONOFL5::Picap1)
            .method("Picap", &KartiniONOFL5::Picap);
    }
};

}  // namespace game
