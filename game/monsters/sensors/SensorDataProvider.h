#pragma once
#include "engine/Engine.h"

class Sensor;

namespace Sensors {

// Marks its object as something a sensor can perceive. A sensor takes the provider from the
// object of the collider that enters its trigger volume, so the provider sits on that object.
class SensorDataProvider : public engine::Behaviour {
  public:
    // Whether this provider lets `sensor` perceive it now: the hook through which a provider
    // could hide from a sensor.
    virtual bool IsDetecting(Sensor& sensor) = 0;
};

}  // namespace Sensors
