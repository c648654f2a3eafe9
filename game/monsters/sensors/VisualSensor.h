#pragma once
#include <vector>

#include "game/monsters/sensors/Sensor.h"
#include "game/monsters/sensors/SensorEvents.h"
#include "game/monsters/sensors/VisualSensorDataProvider.h"

namespace Sensors {

// A monster's sight. It shares its object with a trigger volume shaped as the field of view and
// makes no angle or range test of its own: a provider inside the volume is seen when a sphere
// swept from the sensor to one of its visibility points gets there unobstructed.
class VisualSensor : public Sensor {
  public:
    // Radius of the swept sphere: openings narrower than twice this block sight.
    float minHole = 0.3f;
    VisiblityEvent onBecomeVisible;
    VisiblityEvent onBecomeInvisible;
    engine::LayerMask visibilityBlockers;
    // Providers inside the volume, in order of entry.
    std::vector<engine::Ref<VisualSensorDataProvider>> dataProviders;
    // Providers considered seen, from their onBecomeVisible to their onBecomeInvisible.
    std::vector<engine::Ref<VisualSensorDataProvider>> potentiallyVisible;
    // Providers seen in the latest pass.
    std::vector<engine::Ref<VisualSensorDataProvider>> visible;

    VisiblityEvent& OnBecomeVisible() { return onBecomeVisible; }
    VisiblityEvent& OnBecomeInvisible() { return onBecomeInvisible; }
    int VisibleCount() const { return static_cast<int>(visible.size()); }
    // The provider at `index` of the latest pass, or null when out of range (or destroyed).
    VisualSensorDataProvider* GetVisible(int index) const;

    void OnEnable();
    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);

    static void Describe(engine::ClassBuilder<VisualSensor>& c);

  private:
    engine::Sequence SightPass();
    // One sweep per visibility point, stopping at the first clear one.
    bool CanSee(VisualSensorDataProvider& provider);
    void BecomeInvisible(VisualSensorDataProvider& provider);
};

}  // namespace Sensors
