#pragma once
#include <vector>

#include "engine/Engine.h"

namespace framework {

class TouchLook;

// The player's first-person camera, on the camera object under the player's body. Every frame
// (after the look control's Update) the body turns about the vertical axis by the look
// control's horizontal output and the camera pitches by its vertical output, both in degrees,
// so the stored sensitivity (the look control's) applies to fingers and mouse alike. Pitch is
// kept within the two limits: positive pitch looks down.
//
// On top of the look: an idle sway at `shakeSpeed`, a shake started by Shake() that fades out
// linearly over its duration, and a head-bob that grows with the player's walking speed up to
// `headBobMaxInputVelocity` (centimetres per second), measured from how far the body moved.
class FirstPersonCamera : public engine::Behaviour {
  public:
    engine::Ref<TouchLook> look;  // the player's look control; found up the parents if unset
    bool allowLookInput = true;
    float pitchUpLimit = 80;              // degrees above the horizon
    float pitchDownLimit = 80;            // degrees below it
    float shakeSpeed = 0.1f;              // idle sway, cycles per second
    float idleShakeAmount = 0;            // idle sway, degrees
    float headBobAmount = 0.04f;          // metres up and down at full speed
    float headBobFrequency = 1.8f;        // bobs per second at full speed
    float headBobMaxInputVelocity = 100;  // cm/s from which head-bob is full
    float defaultShakeSpeed = 12;         // for the one-parameter Shake of scenes
    float defaultShakeDuration = 0.5f;
    // The other cameras of the view (the one drawing held items, the camcorder's), siblings
    // under the body: they take the same pitch, shake and bob, about their own places.
    std::vector<engine::Ref<engine::GameObject>> followers;

    void Awake();
    void LateUpdate();

    // Shakes by up to `amplitude` degrees, `speed` swings per second, fading to nothing over
    // `duration` seconds. A new shake replaces a running one. Shown as "camera-shake".
    void Shake(float amplitude, float speed, float duration);
    void ShakeBy(float amplitude) { Shake(amplitude, defaultShakeSpeed, defaultShakeDuration); }
    void SetPitchDownLimit(float degrees) { pitchDownLimit = degrees; }
    void SetLookInput(bool on) { allowLookInput = on; }

    float pitch() const { return pitch_; }
    float shakeAmplitude() const;  // the running shake's amplitude now, 0 when none
    float headBob() const { return bob_; }
    // This flag and the player's input component both allow it, and the player is not dead.
    bool lookEnabled() const;

    static void Describe(engine::ClassBuilder<FirstPersonCamera>& c);

  private:
    engine::Transform& body() const;

    float pitch_ = 0;
    engine::Vec3 basePosition_;
    double shakeStart_ = 0;
    float shakeAmp_ = 0, shakeSpeed_ = 0, shakeDuration_ = 0;
    float bobPhase_ = 0, bob_ = 0;
    std::vector<engine::Vec3> followerBase_;  // the followers' own places, by index
    engine::Vec3 last_;                       // the body's position in the last frame
    bool hasLast_ = false;
};

}  // namespace framework
