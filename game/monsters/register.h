#pragma once

namespace engine {
class Setup;
}

namespace game {

// Every class of the monsters' subsystem (senses ...).
void RegisterMonsters(engine::Setup& s);

}  // namespace game
