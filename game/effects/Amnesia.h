#pragma once
#include "engine/Engine.h"
#include "framework/camera/FirstPersonCamera.h"

namespace game {

// The daze on the player's camera: a strong sway and a large head-bob, the run control hidden
// from 0.5 seconds after the scene starts until AmnesiaOFF brings it back.
class CameraEffectL3 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> PlayerCamera;
    engine::Ref<engine::GameObject> PlayerRun;

    static constexpr float kDazedShake = 1.81f, kDazedBob = 400;
    static constexpr float kClearShake = 0.1f, kClearBob = 100;

    void Start() { StartSequence("AmnesiaONC", AmnesiaONC()); }
    void AmnesiaON() { StartSequence("AmnesiaONC1", AmnesiaONC1()); }
    void AmnesiaOFF() { StartSequence("AmnesiaOFFC", AmnesiaOFFC()); }

    engine::Sequence AmnesiaONC() {
        co_await engine::Wait(0.5);
        PlayerRun->SetActive(false);
        Set(kDazedShake, kDazedBob);
    }
    engine::Sequence AmnesiaONC1() {
        co_await engine::Wait(0.5);
        Set(kDazedShake, kDazedBob);
    }
    engine::Sequence AmnesiaOFFC() {
        co_await engine::Wait(1);
        PlayerRun->SetActive(true);
        Set(kClearShake, kClearBob);
    }

    static void Describe(engine::ClassBuilder<CameraEffectL3>& c) {
        c.field("PlayerCamera", &CameraEffectL3::PlayerCamera)
            .field("PlayerRun", &CameraEffectL3::PlayerRun)
            .method("AmnesiaON", &CameraEffectL3::AmnesiaON)
            .method("AmnesiaOFF", &CameraEffectL3::AmnesiaOFF);
    }

  private:
    void Set(float shake, float bob) {
        auto camera = PlayerCamera->GetComponentRef<framework::FirstPersonCamera>();
        camera->shakeSpeed = shake;
        camera->headBobMaxInputVelocity = bob;
    }
};

// The daze with its sounds: a faster sway and the daze sound, then the calm sway and the sound of
// it passing. The head-bob is left as it is.
class EffectAmnesiya : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> PlayerCamera;
    engine::Ref<engine::AudioSource> SaundEffect;
    engine::Ref<engine::AudioClip> Zvuk;
    engine::Ref<engine::AudioClip> Zvuk2;

    static constexpr float kDazedShake = 0.45f, kClearShake = 0.1f;

    void AmnesiaON() { StartSequence("AmnesiaONC", AmnesiaONC()); }
    void AmnesiaOFF() { StartSequence("AmnesiaOFFC", AmnesiaOFFC()); }

    engine::Sequence AmnesiaONC() {
        co_await engine::Wait(0.5);
        Set(kDazedShake, Zvuk2);
    }
    engine::Sequence AmnesiaOFFC() {
        co_await engine::Wait(1);
        Set(kClearShake, Zvuk);
    }

    static void Describe(engine::ClassBuilder<EffectAmnesiya>& c) {
        c.field("PlayerCamera", &EffectAmnesiya::PlayerCamera)
            .field("SaundEffect", &EffectAmnesiya::SaundEffect)
            .field("Zvuk", &EffectAmnesiya::Zvuk)
            .field("Zvuk2", &EffectAmnesiya::Zvuk2)
            .method("AmnesiaON", &EffectAmnesiya::AmnesiaON)
            .method("AmnesiaOFF", &EffectAmnesiya::AmnesiaOFF);
    }

  private:
    void Set(float shake, const engine::Ref<engine::AudioClip>& sound) {
        PlayerCamera->GetComponentRef<framework::FirstPersonCamera>()->shakeSpeed = shake;
        SaundEffect->clip = sound;
        SaundEffect->Play();
    }
};

// A blink of the shared fade as the scene opens: darken for a second, then brighten.
class AmnesiaESY : public engine::Behaviour {
  public:
    engine::Sequence Start();
    static void Describe(engine::ClassBuilder<AmnesiaESY>&) {}
};

// Seven seconds into the scene two sounds swap, the child's run plays and `SV` appears.
class CameraStopEffect : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RebonokAnimationRoot;
    engine::Ref<engine::AnimationClip> RebenokRun;
    engine::Ref<engine::GameObject> Saund;
    engine::Ref<engine::GameObject> SV;
    engine::Ref<engine::GameObject> Saund2;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<CameraStopEffect>& c) {
        c.field("RebonokAnimationRoot", &CameraStopEffect::RebonokAnimationRoot)
            .field("RebenokRun", &CameraStopEffect::RebenokRun)
            .field("Saund", &CameraStopEffect::Saund)
            .field("SV", &CameraStopEffect::SV)
            .field("Saund2", &CameraStopEffect::Saund2);
    }
};

// A light that flips between its own colour and the distortion colour, the first flip after a
// full `blinkFrequency`, the next ones after 0.5 to 1 times it.
class distortedLight : public engine::Behaviour {
  public:
    engine::Color distortColor{1, 1, 1, 1};
    engine::Color baseColor{1, 1, 1, 1};
    float blinkFrequency = 1;
    float blinkIterator = 0;
    engine::Ref<engine::Light> myLight;

    void Start() {
        myLight = GetComponentRef<engine::Light>();
        baseColor = myLight->color;
    }
    void Update();

    static void Describe(engine::ClassBuilder<distortedLight>& c) {
        c.field("distortColor", &distortedLight::distortColor)
            .field("baseColor", &distortedLight::baseColor)
            .field("blinkFrequency", &distortedLight::blinkFrequency)
            .field("blinkIterator", &distortedLight::blinkIterator)
            .field("myLight", &distortedLight::myLight);
    }
};

// On a camera: "DISTORT_OFF" is on only while this camera renders.
class DistortKeywordToggle : public engine::Behaviour {
  public:
    static constexpr const char* kKeyword = "DISTORT_OFF";
    void OnPreRender() { engine::Shader::EnableKeyword(kKeyword); }
    void OnPostRender() { engine::Shader::DisableKeyword(kKeyword); }
    static void Describe(engine::ClassBuilder<DistortKeywordToggle>&) {}
};

}  // namespace game
