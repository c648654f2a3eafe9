#pragma once

namespace engine {
class Setup;
}

namespace game {

// Installs every game subsystem (and the player framework under it): an Application module.
void Register(engine::Setup& s);

// Registers every game component class with the engine for the whole process. Call before the
// first Application is made, so class-shared state is reset for it; later calls cost a look-up
// per class.
void RegisterGameClasses();

}  // namespace game
