#pragma once
#include "game/monsters/sensors/DamageSensorDataProvider.h"
#include "game/monsters/sensors/Sensor.h"
#include "game/monsters/sensors/SensorEvents.h"

namespace Sensors {

// Relays damage reports to whoever listens (the monster's behaviour). Whatever inflicts damage
// on the monster is wired to HandleDamage in the scene.
class DamageSensor : public Sensor {
  public:
    DamageEvent onDamage;

    DamageEvent& OnDamage() { return onDamage; }
    void HandleDamage(DamageSensorDataProvider* provider) { onDamage.Invoke(provider); }

    static void Describe(engine::ClassBuilder<DamageSensor>& c) {
        c.field("onDamage", &DamageSensor::onDamage)
            .method("HandleDamage", &DamageSensor::HandleDamage);
    }
};

}  // namespace Sensors
