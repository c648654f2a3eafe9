#pragma once
#include <vector>

#include "game/monsters/sensors/SensorDataProvider.h"

namespace Sensors {

// Something that can be seen, with the points a visual sensor aims its sight tests at (the
// head and chest of the player, say). Without points it is never seen.
class VisualSensorDataProvider : public SensorDataProvider {
  public:
    // In the provider's local space: they move, turn and scale with the object.
    std::vector<engine::Vec3> visibilityPoints;

    bool IsDetecting(Sensor&) override { return true; }

    int VisiblityPointsCount() const { return static_cast<int>(visibilityPoints.size()); }
    // The local point at `index`, untransformed: the caller takes it into world space.
    engine::Vec3 GetVisibilityPoint(int index) const {
        return visibilityPoints.at(static_cast<size_t>(index));
    }

    static void Describe(engine::ClassBuilder<VisualSensorDataProvider>& c) {
        c.field("visibilityPoints", &VisualSensorDataProvider::visibilityPoints);
    }
};

}  // namespace Sensors
