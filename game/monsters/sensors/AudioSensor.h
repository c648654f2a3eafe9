#pragma once
#include <optional>
#include <vector>

#include "game/monsters/sensors/AudioSensorDataProvider.h"
#include "game/monsters/sensors/Sensor.h"
#include "game/monsters/sensors/SensorEvents.h"

namespace Sensors {

// A monster's hearing: judges the providers inside its trigger volume (the hearing range) one
// per frame, then pauses, and reports each provider at or above the threshold every cycle.
class AudioSensor : public Sensor {
  public:
    // Loudness at or above which a provider is heard.
    float threshold = 10;
    AudioEvent onDetected;
    // The pause between listening cycles; there only while the sensor is enabled.
    std::optional<engine::WaitSeconds> waitForSeconds;
    // Providers inside the volume, in order of entry.
    std::vector<engine::Ref<AudioSensorDataProvider>> dataProviders;

    static constexpr double kCyclePause = 0.3;

    AudioEvent& OnDetected() { return onDetected; }

    void OnEnable();
    void OnDisable();
    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);

    static void Describe(engine::ClassBuilder<AudioSensor>& c);

  private:
    engine::Sequence Listen();
};

}  // namespace Sensors
