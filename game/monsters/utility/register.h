#pragma once

namespace engine {
class Setup;
}

namespace game {

// Trigger relays, the delayed invoker, the start message, the damage volumes and the scripted
// runaway creature.
void RegisterMonsterUtility(engine::Setup& s);

}  // namespace game
