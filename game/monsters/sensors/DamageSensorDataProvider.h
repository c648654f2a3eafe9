#pragma once
#include "game/monsters/sensors/SensorDataProvider.h"

namespace Sensors {

// Something a damage sensor can report as the damager.
class DamageSensorDataProvider : public SensorDataProvider {
  public:
    bool IsDetecting(Sensor&) override { return true; }
};

}  // namespace Sensors
