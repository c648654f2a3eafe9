#pragma once

namespace engine {
class ClassRegistry;
}

namespace game {

// Registers every game component class with the engine (once per process; later calls do
// nothing). Call before the first Application is made, so class-shared state is reset for it.
void RegisterGameClasses();

// One per subsystem folder.
void RegisterFlowClasses(engine::ClassRegistry& r);

}  // namespace game
