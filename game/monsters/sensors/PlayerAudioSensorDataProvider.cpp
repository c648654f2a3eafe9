/*
 * Rates the player's noise for a listening position as the product of a distance factor and a
 * speed loudness, reading the speed from the controller cached on enable.
 */
#include "game/monsters/sensors/PlayerAudioSensorDataProvider.h"

namespace Sensors {

void PlayerAudioSensorDataProvider::Describe(
    engine::ClassBuilder<PlayerAudioSensorDataProvider>& c) {
    c.field("falloff", &PlayerAudioSensorDataProvider::falloff)
        .field("runVolumeBySpeed", &PlayerAudioSensorDataProvider::runVolumeBySpeed)
        .field("characterController", &PlayerAudioSensorDataProvider::characterController);
}

void PlayerAudioSensorDataProvider::OnEnable() {
    characterController = GetComponent<framework::FirstPersonController>();
}

float PlayerAudioSensorDataProvider::GetVolume(engine::Vec3 position) {
    if (!characterController) return 0;
    float distance = engine::Vec3::Distance(transform().position(), position);
    float speed = characterController->velocity().magnitude();
    // With the default curves, 5 units away at speed 2.5 gives 0.5 * 5 = 2.5, below AudioSensor's
    // default threshold of 10.
    return falloff.Evaluate(distance) * runVolumeBySpeed.Evaluate(speed);
}

}  // namespace Sensors
