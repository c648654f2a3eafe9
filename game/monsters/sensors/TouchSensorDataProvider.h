#pragma once
#include "game/monsters/sensors/SensorDataProvider.h"

namespace Sensors {

// Something that can touch a touch sensor.
class TouchSensorDataProvider : public SensorDataProvider {
  public:
    bool IsDetecting(Sensor&) override { return true; }
};

}  // namespace Sensors
