#pragma once
#include <vector>

#include "game/monsters/sensors/Sensor.h"
#include "game/monsters/sensors/SensorEvents.h"
#include "game/monsters/sensors/TouchSensorDataProvider.h"

namespace Sensors {

// Reports providers entering and leaving its trigger volume (the touch zone), once each way.
class TouchSensor : public Sensor {
  public:
    TouchEvent onTouchStart;
    TouchEvent onTouchEnd;
    // Providers now inside the volume.
    std::vector<engine::Ref<TouchSensorDataProvider>> providers;

    TouchEvent& OnTouchStart() { return onTouchStart; }
    TouchEvent& OnTouchEnd() { return onTouchEnd; }

    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);

    static void Describe(engine::ClassBuilder<TouchSensor>& c);
};

}  // namespace Sensors
