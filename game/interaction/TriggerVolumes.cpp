/*
 * Reacts to colliders entering, staying in or leaving trigger volumes by switching, destroying or
 * pushing other objects, and makes a loose prop react to hits. The volumes first check who
 * entered, by tag or by name, and then act in the same call; EventTrig alone goes on in Update, to
 * run its countdown. One-shot volumes set a flag before they act and then remove or deactivate
 * themselves, whereas the others fire on each entry.
 */
#include "game/interaction/TriggerVolumes.h"

#include "framework/effects/Blur.h"

namespace game {

using namespace engine;

namespace {
// The tag is read on the object that owns the collider, not on its parents, so a child collider of
// the player counts only if its own object is tagged.
bool IsPlayer(Collider& other) {
    return other.gameObject().CompareTag("Player");
}
}  // namespace

// `active` is the state given to the listed objects, so false turns the trigger into one that
// hides them. Destroying the trigger's own object comes last, after both lists are done.
void ObjectListFields::Fire(bool deletes) {
    for (auto& o : objectsToSet) o->SetActive(active);
    if (deletes)
        for (auto& o : objectsToDelete) Destroy(*o);
    if (selfDestroy) Destroy(gameObject());
}

void TT::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other) || triggerEnter) return;
    // The flag outlives the deactivation below: if the object is switched on again, the trigger
    // still does not fire a second time.
    triggerEnter = true;
    onl->SetActive(true);
    offl->SetActive(false);
    gameObject().SetActive(false);
}

void TT::Describe(ClassBuilder<TT>& c) {
    c.field("onl", &TT::onl).field("offl", &TT::offl).field("triggerEnter", &TT::triggerEnter);
}

void Trigger2OnOff::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other) || triggerEnter) return;
    // Guards against a second entry that arrives before the destroyed trigger is gone.
    triggerEnter = true;
    onl->SetActive(true);
    onl1->SetActive(true);
    offl->SetActive(false);
    Destroy(gameObject());
}

void Trigger2OnOff::Describe(ClassBuilder<Trigger2OnOff>& c) {
    c.field("onl", &Trigger2OnOff::onl)
        .field("onl1", &Trigger2OnOff::onl1)
        .field("offl", &Trigger2OnOff::offl)
        .field("triggerEnter", &Trigger2OnOff::triggerEnter);
}

// `dclosed` says which object is due next. Starting from true, the first entry shows `onl` and
// hides `offl`, the second does the reverse, the third is like the first.
void TriggerMolniya::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    onl->SetActive(dclosed);
    offl->SetActive(!dclosed);
    dclosed = !dclosed;
}

void TriggerMolniya::Describe(ClassBuilder<TriggerMolniya>& c) {
    c.field("onl", &TriggerMolniya::onl)
        .field("offl", &TriggerMolniya::offl)
        .field("triggerEnter", &TriggerMolniya::triggerEnter)
        .field("dclosed", &TriggerMolniya::dclosed);
}

// Entering and leaving share this one path, so the flag, the blur and the object switch together.
void TriggerEffect::Set(bool inside) {
    triggerEnter = inside;
    PlayerCamera->GetComponentRef<framework::Blur>()->SetEnabled(inside);
    Serdce->SetActive(inside);
}

void TriggerEffect::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) Set(true);
}

void TriggerEffect::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) Set(false);
}

void TriggerEffect::Describe(ClassBuilder<TriggerEffect>& c) {
    c.field("PlayerCamera", &TriggerEffect::PlayerCamera)
        .field("Serdce", &TriggerEffect::Serdce)
        .field("triggerEnter", &TriggerEffect::triggerEnter);
}

// No flag limits this one, so the listeners are called again on each entry.
void PlayerEnterTrigger::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) onPlayerEnter.Invoke();
}

void PlayerEnterTrigger::Describe(ClassBuilder<PlayerEnterTrigger>& c) {
    c.field("onPlayerEnter", &PlayerEnterTrigger::onPlayerEnter);
}

// The match is by name, so another object with the same name as `Trigger` counts as well.
bool EventTrig::Watched(Collider& other) const {
    return other.gameObject().name == Trigger->name;
}

// `count` is 0 while waiting and 1 during the countdown, so coming back during the countdown
// neither shows the object again nor stops the removal. `DestroyYesNo` set to true switches off
// both the showing and the countdown. `NachObject` is tested first, so that once it is destroyed
// `Trigger` is no longer read.
void EventTrig::OnTriggerEnter(Collider& other) {
    if (NachObject && Watched(other) && !DestroyYesNo && count == 0) NachObject->SetActive(true);
}

void EventTrig::OnTriggerExit(Collider& other) {
    if (NachObject && Watched(other) && !DestroyYesNo) count = 1;
}

void EventTrig::Update() {
    if (count != 1) return;
    tim += Time::deltaTime();
    // The time must be exceeded, not just reached: with `TimeDestroy` 2 and frames of 0.5 s, the
    // fourth frame gives 2.0 and nothing happens, and the fifth gives 2.5 and removes both.
    if (tim > TimeDestroy) {
        Destroy(*Trigger);
        Destroy(*NachObject);
        count = 0;
        tim = 0;
    }
}

void EventTrig::Describe(ClassBuilder<EventTrig>& c) {
    c.field("NachObject", &EventTrig::NachObject)
        .field("Trigger", &EventTrig::Trigger)
        .field("DestroyYesNo", &EventTrig::DestroyYesNo)
        .field("TimeDestroy", &EventTrig::TimeDestroy)
        .field("count", &EventTrig::count)
        .field("tim", &EventTrig::tim);
}

// Stay is reported repeatedly while the player is inside, so `state` limits the push to one. The
// sound comes from the pushed object, which remains after this volume is destroyed.
void ForceOBJ::OnTriggerStay(Collider& other) {
    if (!IsPlayer(other) || state) return;
    OBJPref->gameObject().GetComponentRef<AudioSource>()->PlayOneShot(OBJAction);
    state = true;
    Ref<Rigidbody> body = OBJPref->gameObject().GetComponentRef<Rigidbody>();
    body->AddForce({x, y, z}, ForceMode::Force);
    body->AddTorque({x1, y1, z1}, ForceMode::Force);
    Destroy(gameObject());
}

void ForceOBJ::Describe(ClassBuilder<ForceOBJ>& c) {
    c.field("OBJAction", &ForceOBJ::OBJAction)
        .field("OBJPref", &ForceOBJ::OBJPref)
        .field("x", &ForceOBJ::x)
        .field("y", &ForceOBJ::y)
        .field("z", &ForceOBJ::z)
        .field("x1", &ForceOBJ::x1)
        .field("y1", &ForceOBJ::y1)
        .field("z1", &ForceOBJ::z1)
        .field("state", &ForceOBJ::state);
}

void mn_FallingObject::Awake() {
    m_Rigidbody = GetComponentRef<Rigidbody>();
    m_Audio = GetComponentRef<AudioSource>();
    if (auto* a = GetComponent<AudioSource>()) a->playOnAwake = false;
}

// Puts the prop back into a fresh state each time it is enabled, including the collider that a
// soft hit may have switched off.
void mn_FallingObject::OnEnable() {
    m_Rigidbody->maxAngularVelocity = 100;
    m_Rigidbody->velocity = {};
    m_Rigidbody->angularVelocity = {};
    m_Rigidbody->constraints = RigidbodyConstraints::None;
    GetComponentRef<Collider>()->SetEnabled(true);
}

void mn_FallingObject::OnCollisionEnter(const Collision& c) {
    // One draw serves both branches: it picks the direction of the spin on a hard hit and decides
    // whether the prop stops colliding on a soft one.
    float v = Random::value();
    if (c.relativeVelocity.magnitude() > 2) {
        Vec3 e = Random::rotation().eulerAngles();
        // For example, angles (100, 200, 300) with a draw of 0.7 give a torque of (-15, -30, -45);
        // a draw of 0.3 gives the same with positive signs.
        m_Rigidbody->AddRelativeTorque(e * (v > 0.5f ? -0.15f : 0.15f));
        if (!m_BounceSounds.empty() && GetComponent<AudioSource>()) {
            // The pitch follows the time scale, so the sound slows down with slow motion; at 0.5
            // it plays at half pitch.
            m_Audio->pitch = Time::timeScale();
            m_Audio->clip =
                m_BounceSounds[Random::Range(0, static_cast<int>(m_BounceSounds.size()))];
            m_Audio->Play();
        }
    } else if (v > m_Persistence) {
        // With `m_Persistence` 0.8 about one soft hit in five ends here. At the default of 1 the
        // draw never exceeds it, and the collider stays on.
        GetComponentRef<Collider>()->SetEnabled(false);
    }
}

void mn_FallingObject::Describe(ClassBuilder<mn_FallingObject>& c) {
    c.field("m_Rigidbody", &mn_FallingObject::m_Rigidbody)
        .field("m_Audio", &mn_FallingObject::m_Audio)
        .field("m_Persistence", &mn_FallingObject::m_Persistence)
        .field("m_BounceSounds", &mn_FallingObject::m_BounceSounds);
}

}  // namespace game
