#pragma once

namespace engine {
class ClassRegistry;
}

namespace game {

// Registers every class of the monsters' subsystem (senses ...).
void RegisterMonsterClasses(engine::ClassRegistry& r);

}  // namespace game
