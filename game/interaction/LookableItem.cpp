/*
 * Lets the first-person player take an item, turn it in front of the camera and send it back to
 * its place. TryInteract switches between StartGrab and StopGrab. A grab leads to Fetch, at once
 * or when the weapon switch has ended, and Fetch glides the item to the eye and hands over to
 * UpdateRotation. A release stops the running sequences and starts PutAway, which glides the item
 * to the pose recorded in Start. PutAway also undoes what Fetch did to the body, the input and the
 * layers.
 */
#include "game/interaction/LookableItem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/audio/AudioUtility.h"
#include "framework/camera/FirstPersonCamera.h"
#include "framework/interaction/InteractionManager.h"
#include "framework/look/TouchLook.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"
#include "framework/timers/Timers.h"

namespace game {

using namespace engine;
using framework::PlayerEventHandler;

namespace {
// StepToward snaps to the target inside both limits, since its shrinking steps alone would only
// creep closer.
constexpr float kArriveDistance = 0.02f;
constexpr float kArriveDegrees = 1;
constexpr float kRadToDeg = 57.29578f;

template <class T>
T* FindInWorld() {
    return Runtime::Current().world().FindObjectOfType<T>();
}
}  // namespace

// Gives degrees. d is the cosine of half the angle: for a quarter turn it is 0.7071, acos gives 45
// degrees and the result is 90. fabs is there because q and -q are the same rotation, and min
// keeps a rounding error above 1 from making acos return NaN.
float LookableItem::AngleBetween(Quat a, Quat b) {
    float d = std::min(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.f);
    if (d > 0.999999f) return 0;
    return 2 * std::acos(d) * kRadToDeg;
}

// This is the pose that is recorded, glided and turned; the rigid body, collider and layer used
// are those of this object itself.
Transform& LookableItem::moved() {
    return pivot ? *pivot : transform();
}

// An exact comparison can work because StepToward ends by writing the recorded pose itself.
bool LookableItem::home() const {
    const Transform& t = pivot ? *pivot : transform();
    const Quat r = t.rotation();
    return t.position() == initialPosition && r.x == initialRotation.x &&
           r.y == initialRotation.y && r.z == initialRotation.z && r.w == initialRotation.w;
}

void LookableItem::Start() {
    Interactable::Start();
    Transform& t = moved();
    initialPosition = t.position();
    initialRotation = t.rotation();
    defaultMask = gameObject().layer;
    look = FindInWorld<framework::TouchLook>();
    m_InteractManager = FindInWorld<framework::InteractionManager>();
    auto* rb = GetComponent<Rigidbody>();
    if (rb) {
        m_DefaultGravity = rb->useGravity;
        m_DefaultDrag = rb->drag;
        m_DefaultAngularDrag = rb->angularDrag;
    }
    interactionType = framework::InteractionType::Normal;
    if (!rb || !GetComponent<Collider>()) {
        Log::Warning(gameObject().Path() +
                     ": an examinable item needs a rigid body and a collider; it stays put");
        // TryInteract refuses a disabled item, so it can't be grabbed.
        SetEnabled(false);
    }
}

framework::PlayerInput* LookableItem::playerInput() const {
    return player ? player->GetComponent<framework::PlayerInput>() : nullptr;
}

void LookableItem::AllowInteraction(bool on) {
    if (auto* in = playerInput()) in->SetInteraction(on);
}

Collider* LookableItem::playerCollider() const {
    return player ? player->GetComponent<Collider>() : nullptr;
}

// The first accepted call grabs and the next one releases. The checks come before
// RegisterListener, so a refused call neither registers nor grabs; calls during a fetch are
// refused too.
bool LookableItem::TryInteract(PlayerEventHandler* p) {
    if (!enabled() || m_IsFetching || !p || !AcceptsPlayer(*p)) return false;
    if (!m_FPPlayer || &m_FPPlayer->gameObject() != &p->gameObject())
        m_FPPlayer = p->GetComponent<framework::FirstPersonController>();
    if (!m_FPPlayer) return false;  // not the first-person player
    if (!player) player = p;
    if (!characterController) characterController = m_FPPlayer;
    if (!p->GetComponent<CharacterController>()) return false;
    if (!playerCamera) playerCamera = p->GetComponentInChildren<framework::FirstPersonCamera>();
    if (!playerCamera) return false;
    if (!m_Audio) m_Audio = p->GetComponent<AudioSource>();

    // Registered before StartGrab, because the end of the weapon switch asked for there comes back
    // through OnStop_SetWeapon.
    p->RegisterListener(gameObject());
    if (m_IsGrabbed)
        StopGrab();
    else
        StartGrab();
    p->SetCurrentInteractable(this);
    p->SetCrosshair(GrabStateCrosshair.get());
    return true;
}

void LookableItem::FinishInteraction() {
    if (m_IsGrabbed) StopGrab();
}

void LookableItem::StartGrab() {
    framework::AudioUtility::PlayRandomClip(m_Audio.get(), GrabSounds, SoundsPitch);
    if (!OnGrabText.empty()) player->ShowMessage(OnGrabText);
    m_LastWeaponEquipped = player->currentWeapon();
    m_OriginalPitchDownLimit = playerCamera->pitchDownLimit;
    // With weapon 3 in hand, Fetch waits until the switch to 0 has ended; with 0 it starts now.
    if (m_LastWeaponEquipped != 0)
        player->SwitchWeapon(0);  // the move starts when the switch has ended
    else if (!m_IsFetching)
        StartSequence(Fetch());
    Collider* own = GetComponent<Collider>();
    Collider* body = playerCollider();
    // Keeps the item from pushing the player while it is held before the camera; StopGrab turns
    // the collision on again.
    if (own && body && own->enabled() && body->enabled()) Physics::IgnoreCollision(*body, *own);
    m_IsGrabbed = true;
}

void LookableItem::OnStop_SetWeapon() {
    // An item released before the switch ended is no longer grabbed and isn't fetched; a running
    // fetch isn't doubled.
    if (m_IsGrabbed && !m_IsFetching) StartSequence(Fetch());
}

void LookableItem::Freeze(bool state) {
    if (auto* in = playerInput()) in->SetGameplayInput(!state);
    if (playerCamera) playerCamera->SetLookInput(!state);
}

bool LookableItem::StepToward(Vec3 position, Quat rotation) {
    Transform& t = moved();
    if ((t.position() - position).magnitude() <= kArriveDistance &&
        AngleBetween(t.rotation(), rotation) <= kArriveDegrees) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        return true;
    }
    // Each frame covers the share k of what is left: with 0.02 s and a fetchSpeed of 5, k is 0.1
    // and a distance of 1 becomes 0.9, then 0.81. The clamp stops a long frame from overshooting.
    // fetchSpeed must be above 0, or an item not yet there never arrives.
    float k = std::clamp(Time::smoothDeltaTime() * fetchSpeed, 0.f, 1.f);
    Vec3 p = t.position();
    t.SetPosition(p + (position - p) * k);
    t.SetRotation(Quat::Slerp(t.rotation(), rotation, k));
    return false;
}

void LookableItem::HoldBody() {
    auto* rb = GetComponent<Rigidbody>();
    // PutAway calls this again after Fetch. Without the bodyHeld_ check it would record the
    // kinematic state set here, and FreeBody would leave the body kinematic.
    if (!rb || bodyHeld_) return;
    bodyWasKinematic_ = rb->isKinematic;
    rb->isKinematic = true;
    bodyHeld_ = true;
}

void LookableItem::FreeBody() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb || !bodyHeld_) return;
    rb->isKinematic = bodyWasKinematic_;
    rb->velocity = {};
    rb->angularVelocity = {};
    bodyHeld_ = false;
}

Sequence LookableItem::Fetch() {
    onStartGrab.Invoke();
    HoldBody();
    Freeze(true);
    AllowInteraction(false);
    SetLayers(false);
    m_IsFetching = true;
    Transform& eye = playerCamera->transform();
    // Worked out once: the look pose is relative to the eye, and Freeze has just turned off the
    // look input that would move it.
    const Vec3 targetPosition = eye.TransformPoint(lookPosition);
    const Quat targetRotation = eye.rotation() * Quat::Euler(lookRotation);  // degrees
    player->ClearCrosshair();
    while (!StepToward(targetPosition, targetRotation)) co_await NextFrame();
    m_IsFetching = false;
    AllowInteraction(true);
    onGrabbed.Invoke();
    StartSequence(UpdateRotation());
}

Sequence LookableItem::UpdateRotation() {
    while (m_IsGrabbed) {
        Transform& t = moved();
        Transform& eye = playerCamera->transform();
        Vec2 v = look ? look->lookVector : Vec2{};
        // Multiplying from the left turns about the eye's axes, whichever way the item faces. The
        // angle isn't scaled by frame time: a lookSpeed of 2 and a v.x of 3 turn it by -6 degrees
        // this frame.
        t.SetRotation(Quat::AngleAxis(-lookSpeed * v.x, eye.up()) * t.rotation());
        t.SetRotation(Quat::AngleAxis(lookSpeed * v.y, eye.right()) * t.rotation());
        co_await NextFrame();
    }
}

void LookableItem::Update() {
    if (m_IsGrabbed && transform().parent()) UpdateInput();
}

void LookableItem::UpdateInput() {
    if (player->ButtonDown("Attack"))
        player->StartInteract();
    else if (player->currentWeapon() != 0 && !player->switchingWeapon())
        player->SwitchWeapon(0);  // asked once: asking again would restart the switch
}

void LookableItem::StopGrab() {
    player->SwitchWeapon(m_LastWeaponEquipped);
    m_IsGrabbed = false;
    auto* rb = GetComponent<Rigidbody>();
    if (rb) {
        rb->useGravity = m_DefaultGravity;
        rb->drag = m_DefaultDrag;
        rb->angularDrag = m_DefaultAngularDrag;
    }
    Collider* own = GetComponent<Collider>();
    Collider* body = playerCollider();
    if (!player->dead() && gameObject().activeInHierarchy() && own && body && own->enabled() &&
        body->enabled())
        Physics::IgnoreCollision(*body, *own, false);
    if (rb) {
        rb->velocity = {};
        rb->angularVelocity = {};
    }
    // A release while Attack is pressed makes no drop sound and gives no push.
    if (!player->ButtonDown("Attack")) {
        framework::AudioUtility::PlayRandomClip(m_Audio.get(), DropSounds, SoundsPitch);
        if (rb) rb->AddForce(player->velocity() + player->lookDirection(), ForceMode::Impulse);
    }
    if (!m_InteractManager) m_InteractManager = FindInWorld<framework::InteractionManager>();
    // Ends Fetch or UpdateRotation, which would otherwise write the same transform as PutAway. It
    // has to come before PutAway starts, or it would stop that as well.
    StopAllSequences();
    StartSequence(PutAway());
    if (m_InteractManager) m_InteractManager->crosshairTimeout = Time::time() + 0.5f;
    Ref<framework::FirstPersonCamera> cam = playerCamera;
    const float limit = m_OriginalPitchDownLimit;
    // The timer holds the camera reference and the limit instead of this, so it doesn't depend on
    // the item still existing.
    framework::Timer::After(0.1, [cam, limit] {
        if (cam) cam->SetPitchDownLimit(limit);
    });
}

Sequence LookableItem::PutAway() {
    onStartPutAway.Invoke();
    // Takes hold of the body if the release came before Fetch did; otherwise it changes nothing.
    HoldBody();
    AllowInteraction(false);
    SetLayers(true);
    while (!StepToward(initialPosition, initialRotation)) co_await NextFrame();
    FreeBody();
    Freeze(false);
    AllowInteraction(true);
    onPutAway.Invoke();
}

// false records the children's layers and moves them to lookLayer; true writes the recorded layers
// back. Calls have to alternate: a second false in a row would record lookLayer as the children's
// own. This object's layer goes back to what it was in Start.
void LookableItem::SetLayers(bool isDefault) {
    GameObject& own = gameObject();
    if (isDefault) {
        own.layer = defaultMask;
        for (auto& [child, layer] : childs)
            if (child) child->layer = layer;
        return;
    }
    childs.clear();
    const int layer = LayerMask::NameToLayer(lookLayer);
    if (layer < 0) {
        Log::Error(own.Path() + ": no layer named \"" + lookLayer +
                   "\" to show the item on; it keeps its layers");
        return;
    }
    own.layer = layer;
    for (Transform* c : transform().children()) {
        GameObject& child = c->gameObject();
        childs.emplace_back(&child, child.layer);
        child.layer = layer;
    }
}

// The recorded pose, layer and body settings aren't fields, because Start reads them from the
// object. interactionType is one, but Start overwrites it with Normal.
void LookableItem::Describe(ClassBuilder<LookableItem>& c) {
    c.field("interactionType", &LookableItem::interactionType)
        .field("interactDistance", &LookableItem::interactDistance)
        .field("recipientTags", &LookableItem::recipientTags)
        .field("interactionText", &LookableItem::interactionText)
        .field("onInteract", &LookableItem::onInteract)
        .field("onFinishInteraction", &LookableItem::onFinishInteraction)
        .field("onGazeEnter", &LookableItem::onGazeEnter)
        .field("onGazeExit", &LookableItem::onGazeExit)
        .field("onStartGrab", &LookableItem::onStartGrab)
        .field("onGrabbed", &LookableItem::onGrabbed)
        .field("onStartPutAway", &LookableItem::onStartPutAway)
        .field("onPutAway", &LookableItem::onPutAway)
        .field("pivot", &LookableItem::pivot)
        .field("fetchSpeed", &LookableItem::fetchSpeed)
        .field("lookSpeed", &LookableItem::lookSpeed)
        .field("lookLayer", &LookableItem::lookLayer)
        .field("OnGrabText", &LookableItem::OnGrabText)
        .field("GrabStateCrosshair", &LookableItem::GrabStateCrosshair)
        .field("lookPosition", &LookableItem::lookPosition)
        .field("lookRotation", &LookableItem::lookRotation)
        .field("SoundsPitch", &LookableItem::SoundsPitch)
        .field("GrabSounds", &LookableItem::GrabSounds)
        .field("DropSounds", &LookableItem::DropSounds)
        .method("Freeze", &LookableItem::Freeze)
        .method("SetLayers", &LookableItem::SetLayers)
        .method("OnStop_SetWeapon", &LookableItem::OnStop_SetWeapon)
        .property("grabbed", &LookableItem::grabbed)
        .property("fetching", &LookableItem::fetching)
        .property("home", &LookableItem::home);
}

}  // namespace game
