#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

// What the two damage volumes share: how much one contact hurts and how the hurt is sent.
struct DamageVolume {
    // Whether `obj`'s layer is in `mask` (a signed test: layer 31 is never in it).
    static bool IsInLayerMask(const engine::GameObject* obj, engine::LayerMask mask) {
        return static_cast<int32_t>(mask.value & (1u << obj->layer)) > 0;
    }
    static float Draw(bool vary, float low, float high) {
        return vary ? engine::Random::Range(low, high) : high;
    }
};

// Hurts whatever enters or stays in its volume, once per physics step, by sending it the named
// damage message; the player's damage handler answers to "Damage".
class Trigger_Damage : public engine::Behaviour {
  public:
    float DamageHigh = 0.01f;
    float DamageLow = 0.001f;
    float Damage = 0;
    std::string DamageMethodName = "Damage";
    bool VaryDamage = true;
    engine::Ref<engine::AudioSource> m_Audio;
    std::vector<engine::Ref<engine::AudioClip>> m_DamageSounds;
    engine::Vec2 SoundDamagePitch{1, 1.5f};
    engine::LayerMask ignoreMask;

    void Start();
    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerStay(engine::Collider& other);
    void SendThePain(engine::Collider* other);
    bool IsInLayerMask(engine::GameObject* obj, engine::LayerMask mask) const {
        return DamageVolume::IsInLayerMask(obj, mask);
    }

    static void Describe(engine::ClassBuilder<Trigger_Damage>& c);
};

// A damage volume for the player: entering switches on the VHS filter of the player's camera
// and a heartbeat object, leaving switches both off. It plays no sounds.
class Trigger_Damage1 : public engine::Behaviour {
  public:
    float DamageHigh = 0.01f;
    float DamageLow = 0.001f;
    float Damage = 0;
    std::string DamageMethodName = "Damage";
    bool VaryDamage = true;
    engine::LayerMask ignoreMask;
    engine::Ref<engine::GameObject> Serdce;
    engine::Ref<engine::GameObject> PlayerCamera;

    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerStay(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);
    void SendThePain(engine::Collider* other);
    bool IsInLayerMask(engine::GameObject* obj, engine::LayerMask mask) const {
        return DamageVolume::IsInLayerMask(obj, mask);
    }

    static void Describe(engine::ClassBuilder<Trigger_Damage1>& c);

  private:
    void SetEffects(bool on);
};
