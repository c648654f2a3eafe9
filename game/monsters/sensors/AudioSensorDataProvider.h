#pragma once
#include "game/monsters/sensors/SensorDataProvider.h"

namespace Sensors {

// Something that can be heard.
class AudioSensorDataProvider : public SensorDataProvider {
  public:
    // The loudness heard at `position` (the listening sensor's world position).
    virtual float GetVolume(engine::Vec3 position) = 0;
};

}  // namespace Sensors
