#pragma once

namespace engine {
class ClassRegistry;
}

namespace game {

// The monsters' senses: the sensor base, the data providers and the four sensors.
void RegisterSensorClasses(engine::ClassRegistry& r);

}  // namespace game
