/*
 * Two volumes turn trigger contacts into damage messages. A contact that passes the layer mask
 * reaches SendThePain, which draws an amount, keeps it in `Damage` and sends it by method name to
 * the object touched. The first volume adds a random sound to each hit; the second switches
 * effects on the player's camera instead.
 */
#include "game/monsters/utility/TriggerDamage.h"

#include "framework/effects/VideoTapeFilter.h"

using engine::Collider;

void Trigger_Damage::Describe(engine::ClassBuilder<Trigger_Damage>& c) {
    c.field("DamageHigh", &Trigger_Damage::DamageHigh)
        .field("DamageLow", &Trigger_Damage::DamageLow)
        .field("Damage", &Trigger_Damage::Damage)
        .field("DamageMethodName", &Trigger_Damage::DamageMethodName)
        .field("VaryDamage", &Trigger_Damage::VaryDamage)
        .field("m_Audio", &Trigger_Damage::m_Audio)
        .field("m_DamageSounds", &Trigger_Damage::m_DamageSounds)
        .field("SoundDamagePitch", &Trigger_Damage::SoundDamagePitch)
        .field("ignoreMask", &Trigger_Damage::ignoreMask)
        .method("SendThePain", &Trigger_Damage::SendThePain);
}

void Trigger_Damage::Start() {
    // Replaces whatever source the scene bound with the one on this object.
    m_Audio = GetComponent<engine::AudioSource>();
}

void Trigger_Damage::OnTriggerEnter(Collider& other) {
    // The mask lists layers to spare, so a match means no damage.
    if (!IsInLayerMask(&other.gameObject(), ignoreMask)) SendThePain(&other);
}

void Trigger_Damage::OnTriggerStay(Collider& other) {
    // Repeated contacts add up: over 50 of them the default range comes to between 0.05 and 0.5.
    if (!IsInLayerMask(&other.gameObject(), ignoreMask)) SendThePain(&other);
}

void Trigger_Damage::SendThePain(Collider* other) {
    // With VaryDamage off the amount is DamageHigh, and DamageLow plays no part.
    Damage = DamageVolume::Draw(VaryDamage, DamageLow, DamageHigh);
    // Without clips the audio source is not touched, so a silent volume needs none.
    if (!m_DamageSounds.empty()) {
        // Scaling by the time scale lowers the sound in slow motion: at 0.5 the default range of 1
        // to 1.5 becomes 0.5 to 0.75.
        m_Audio->pitch = engine::Random::Range(SoundDamagePitch.x, SoundDamagePitch.y) *
                         engine::Time::timeScale();
        // Relies on the integer Range leaving out its upper bound: with 3 clips, i is 0, 1 or 2.
        int i = engine::Random::Range(0, static_cast<int>(m_DamageSounds.size()));
        m_Audio->PlayOneShot(m_DamageSounds[static_cast<size_t>(i)]);
    }
    other->gameObject().SendMessage(DamageMethodName, engine::Value(Damage),
                                    engine::SendMessageOptions::DontRequireReceiver);
}

void Trigger_Damage1::Describe(engine::ClassBuilder<Trigger_Damage1>& c) {
    c.field("DamageHigh", &Trigger_Damage1::DamageHigh)
        .field("DamageLow", &Trigger_Damage1::DamageLow)
        .field("Damage", &Trigger_Damage1::Damage)
        .field("DamageMethodName", &Trigger_Damage1::DamageMethodName)
        .field("VaryDamage", &Trigger_Damage1::VaryDamage)
        .field("ignoreMask", &Trigger_Damage1::ignoreMask)
        .field("Serdce", &Trigger_Damage1::Serdce)
        .field("PlayerCamera", &Trigger_Damage1::PlayerCamera)
        .method("SendThePain", &Trigger_Damage1::SendThePain);
}

void Trigger_Damage1::SetEffects(bool on) {
    PlayerCamera->GetComponentRef<framework::VideoTapeFilter>()->SetEnabled(on);
    Serdce->SetActive(on);
}

void Trigger_Damage1::OnTriggerEnter(Collider& other) {
    // Anything but the player causes neither damage nor effects on entering.
    if (other.gameObject().tag != "Player") return;
    if (!IsInLayerMask(&other.gameObject(), ignoreMask)) SendThePain(&other);
    // Outside the mask test, so a player on an ignored layer still gets the effects, without the
    // damage.
    SetEffects(true);
}

void Trigger_Damage1::OnTriggerStay(Collider& other) {
    if (!IsInLayerMask(&other.gameObject(), ignoreMask)) SendThePain(&other);
}

void Trigger_Damage1::OnTriggerExit(Collider&) {
    SetEffects(false);
}

void Trigger_Damage1::SendThePain(Collider* other) {
    Damage = DamageVolume::Draw(VaryDamage, DamageLow, DamageHigh);
    other->gameObject().SendMessage(DamageMethodName, engine::Value(Damage),
                                    engine::SendMessageOptions::DontRequireReceiver);
}
