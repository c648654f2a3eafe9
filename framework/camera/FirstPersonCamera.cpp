/*
 * Drives a first-person view once per frame in LateUpdate: look input turns the parent body for
 * yaw and the camera itself for pitch, then head-bob, idle sway and a fading shake are laid on
 * top. Pitch, bob phase and shake are kept in fields, and the pose is rebuilt from them and from
 * the rest positions taken in Awake, so the effects never add up over time. Followers receive the
 * same local rotation and bob. Awake must run before the first LateUpdate.
 */
#include "framework/camera/FirstPersonCamera.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/damage/DamageHandler.h"
#include "framework/look/TouchLook.h"
#include "framework/player/PlayerInput.h"

namespace framework {

using namespace engine;

namespace {
constexpr float kTau = 6.2831853f;

// The search starts at the object itself, so a component on the camera wins over one on its
// parents.
template <class T>
T* InParents(const GameObject& from) {
    for (const GameObject* go = &from; go; go = go->parent())
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

// Brings an angle into -180 to 180, so that it can be compared with limits around zero: 350
// becomes -10, and -190 becomes 170.
float Signed(float degrees) {
    degrees = std::fmod(degrees, 360.f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}
}  // namespace

void FirstPersonCamera::Awake() {
    if (!look) look = InParents<TouchLook>(gameObject());
    basePosition_ = transform().localPosition();
    followerBase_.clear();
    // An empty slot still gets an entry, because LateUpdate pairs followers and rest positions by
    // index.
    for (const Ref<GameObject>& f : followers)
        followerBase_.push_back(f ? f->transform().localPosition() : Vec3{});
    pitch_ = std::clamp(Signed(transform().localEulerAngles().x), -pitchUpLimit, pitchDownLimit);
}

Transform& FirstPersonCamera::body() const {
    // Without a parent the camera is its own body; LateUpdate compares the two to detect that
    // case.
    Transform* parent = transform().parent();
    return parent ? *parent : transform();
}

bool FirstPersonCamera::lookEnabled() const {
    if (!allowLookInput) return false;
    // A missing DamageHandler or PlayerInput does not block looking; only one that is found can.
    if (auto* health = InParents<DamageHandler>(gameObject()); health && health->IsDead())
        return false;
    auto* in = InParents<PlayerInput>(gameObject());
    return !in || in->allowLookInput;
}

void FirstPersonCamera::Shake(float amplitude, float speed, float duration) {
    // Written as negated comparisons so that NaN is refused too, since every comparison with NaN
    // is false.
    if (!(amplitude >= 0) || !(speed >= 0) || !(duration >= 0)) {
        Log::Error(gameObject().Path() +
                   ": a camera shake needs amplitude, speed and duration "
                   "of zero or more");
        return;
    }
    // A new shake replaces the running one; the two are not added.
    shakeAmp_ = amplitude;
    shakeSpeed_ = speed;
    shakeDuration_ = duration;
    shakeStart_ = Time::state().time;
    std::ostringstream d;
    d << "amplitude " << amplitude << " speed " << speed << " duration " << duration;
    Trace::Add("camera-shake", gameObject().Path(), d.str());
}

float FirstPersonCamera::shakeAmplitude() const {
    // Also covers a duration of zero, which would otherwise be a division by zero below. The
    // strength falls linearly: amplitude 2 over 4 seconds is 1.5 after one second.
    if (shakeDuration_ <= 0) return 0;
    const double t = Time::state().time - shakeStart_;
    if (t >= shakeDuration_) return 0;
    return shakeAmp_ * static_cast<float>(1 - t / shakeDuration_);
}

void FirstPersonCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    const float pitchMin = -pitchUpLimit;
    // std::clamp needs its lower bound not to exceed its upper one. Negative pitch looks up, hence
    // the negated up limit.
    const float pitchMax = std::max(pitchDownLimit, pitchMin);
    if (look && lookEnabled()) {
        const Vec2 v = look->lookVector;
        body().Rotate({0, v.x, 0}, true);
        // Only the looked-at pitch is stored; sway and shake are added later and never flow back
        // into it, so they may carry the view slightly past the limits.
        pitch_ -= v.y;
    }
    // The limits hold also when someone narrows them while the view is beyond.
    pitch_ = std::clamp(pitch_, pitchMin, pitchMax);

    // Head-bob, from how far the body went on the ground plane this frame: a player pushed or
    // set somewhere else bobs for no longer than it really moves.
    float weight = 0;
    const Vec3 at = body().position();
    // The first frame has no earlier position to measure from, and a paused frame would divide by
    // zero. A camera without a body does not bob.
    if (hasLast_ && dt > 0 && &body() != &transform()) {
        // Moving 0.05 units in 0.02 s gives 2.5 * 100 = 250; with headBobMaxInputVelocity at 500
        // the weight is 0.5.
        const float speed = std::hypot(at.x - last_.x, at.z - last_.z) / dt * 100;  // cm/s
        if (headBobMaxInputVelocity > 0)
            weight = std::clamp(speed / headBobMaxInputVelocity, 0.f, 1.f);
    }
    last_ = at;
    hasLast_ = true;
    if (weight > 0) {
        // The weight slows the phase here and lowers the height below, so half speed bobs half as
        // fast and half as high. The wrap at one turn keeps the phase small.
        bobPhase_ = std::fmod(bobPhase_ + dt * headBobFrequency * kTau * weight, kTau);
    } else {
        // Restarting at zero makes the next walk begin from sin(0), at the rest height.
        bobPhase_ = 0;
    }
    bob_ = std::sin(bobPhase_) * headBobAmount * weight;

    const float t = Time::time();
    float swayX = idleShakeAmount * std::sin(t * shakeSpeed * kTau);
    // The factor 0.7 and the offset keep the two axes out of step; the combined path repeats only
    // after ten turns of the first.
    float swayY = idleShakeAmount * 0.5f * std::sin(t * shakeSpeed * kTau * 0.7f + 1);
    const float a = shakeAmplitude();
    if (a > 0) {
        // Counted from the start of the shake and with shakeSpeed_, the speed given to Shake; the
        // idle sway uses the separate field shakeSpeed.
        const float phase =
            static_cast<float>(Time::state().time - shakeStart_) * shakeSpeed_ * kTau;
        swayX += a * std::sin(phase);
        swayY += a * std::cos(phase * 1.3f);
    }
    if (&body() == &transform()) {
        // A camera without a body keeps its own yaw.
        Vec3 e = transform().localEulerAngles();
        // swayY is left out: this yaw is read back every frame, so any sway added to it would pile
        // up.
        transform().SetLocalRotation(Quat::Euler(pitch_ + swayX, e.y, 0));
    } else {
        transform().SetLocalRotation(Quat::Euler(pitch_ + swayX, swayY, 0));
    }
    // Set from the rest position, not the current one, so the bob cannot drift; local moves made
    // by other code are overwritten.
    transform().SetLocalPosition(basePosition_ + Vec3{0, bob_, 0});
    // Followers appended after Awake have no rest position and are passed over.
    for (size_t i = 0; i < followers.size() && i < followerBase_.size(); ++i) {
        if (!followers[i] || &followers[i]->transform() == &transform()) continue;
        // Local rotation is copied, so a follower lines up with the view only if its parent is
        // turned like the camera's.
        followers[i]->transform().SetLocalRotation(transform().localRotation());
        followers[i]->transform().SetLocalPosition(followerBase_[i] + Vec3{0, bob_, 0});
    }
}

void FirstPersonCamera::Describe(ClassBuilder<FirstPersonCamera>& c) {
    // The registered name "Shake" leads to ShakeBy, not to the Shake with three arguments.
    c.field("look", &FirstPersonCamera::look)
        .field("allowLookInput", &FirstPersonCamera::allowLookInput)
        .field("pitchUpLimit", &FirstPersonCamera::pitchUpLimit)
        .field("pitchDownLimit", &FirstPersonCamera::pitchDownLimit)
        .field("shakeSpeed", &FirstPersonCamera::shakeSpeed)
        .field("idleShakeAmount", &FirstPersonCamera::idleShakeAmount)
        .field("headBobAmount", &FirstPersonCamera::headBobAmount)
        .field("headBobFrequency", &FirstPersonCamera::headBobFrequency)
        .field("headBobMaxInputVelocity", &FirstPersonCamera::headBobMaxInputVelocity)
        .field("defaultShakeSpeed", &FirstPersonCamera::defaultShakeSpeed)
        .field("defaultShakeDuration", &FirstPersonCamera::defaultShakeDuration)
        .field("followers", &FirstPersonCamera::followers)
        .method("Shake", &FirstPersonCamera::ShakeBy)
        .method("SetPitchDownLimit", &FirstPersonCamera::SetPitchDownLimit)
        .method("SetLookInput", &FirstPersonCamera::SetLookInput)
        .property("pitch", &FirstPersonCamera::pitch)
        .property("shakeAmplitude", &FirstPersonCamera::shakeAmplitude)
        .property("headBob", &FirstPersonCamera::headBob)
        .property("lookEnabled", &FirstPersonCamera::lookEnabled);
}

}  // namespace framework
