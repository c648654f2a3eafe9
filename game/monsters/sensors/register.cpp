/*
 * Enters the sensor base, the data providers and the sensors into the class registry that the
 * setup object carries.
 */
#include "game/monsters/sensors/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/monsters/sensors/AudioSensor.h"
#include "game/monsters/sensors/DamageSensor.h"
#include "game/monsters/sensors/PlayerAudioSensorDataProvider.h"
#include "game/monsters/sensors/TouchSensor.h"
#include "game/monsters/sensors/VisualSensor.h"

namespace game {

void RegisterSensors(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // The base goes in ahead of the sensors, as the provider base does ahead of its kinds.
    r.Register<Sensor>();
    // The abstract providers are registered so look-ups by name find them; scenes cannot
    // place them.
    r.Register<Sensors::SensorDataProvider>();
    r.Register<Sensors::AudioSensorDataProvider>();
    r.Register<Sensors::PlayerAudioSensorDataProvider>();
    r.Register<Sensors::VisualSensorDataProvider>();
    r.Register<Sensors::TouchSensorDataProvider>();
    r.Register<Sensors::DamageSensorDataProvider>();
    // A sensor's fields come from its own Describe, so a new field changes nothing here, while a
    // new sensor class needs its own line.
    r.Register<Sensors::VisualSensor>();
    r.Register<Sensors::AudioSensor>();
    r.Register<Sensors::TouchSensor>();
    r.Register<Sensors::DamageSensor>();
}

}  // namespace game
