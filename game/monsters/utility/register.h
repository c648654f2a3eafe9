#pragma once

namespace engine {
class Setup;
}

namespace game {

// The monsters' helpers: the scripted runaway creature.
void RegisterMonsterUtility(engine::Setup& s);

}  // namespace game
