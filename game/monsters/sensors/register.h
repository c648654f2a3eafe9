#pragma once

namespace engine {
class Setup;
}

namespace game {

// The monsters' senses: the sensor base, the data providers and the four sensors.
void RegisterSensors(engine::Setup& s);

}  // namespace game
