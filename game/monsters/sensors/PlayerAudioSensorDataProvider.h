#pragma once
#include "engine/anim/AnimationCurve.h"
#include "framework/player/FirstPersonController.h"
#include "game/monsters/sensors/AudioSensorDataProvider.h"

namespace Sensors {

// The player's noise: loudness from the distance to the listener and the player's speed, as
// the scene's two curves say.
class PlayerAudioSensorDataProvider : public AudioSensorDataProvider {
  public:
    // Loudness factor by distance (world units) between the provider and the listener.
    engine::AnimationCurve falloff = engine::AnimationCurve::Linear(0, 1, 10, 0);
    // Loudness by the player's speed (world units per second).
    engine::AnimationCurve runVolumeBySpeed = engine::AnimationCurve::Linear(0, 0, 5, 10);
    // The player's controller on this object, looked up each time the provider is enabled.
    engine::Ref<framework::FirstPersonController> characterController;

    bool IsDetecting(Sensor&) override { return true; }
    // 0 without a controller: the player is then never heard.
    float GetVolume(engine::Vec3 position) override;

    void OnEnable();

    static void Describe(engine::ClassBuilder<PlayerAudioSensorDataProvider>& c);
};

}  // namespace Sensors
