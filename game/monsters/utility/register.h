#pragma once

namespace engine {
class Setup;
}

namespace game {

// Trigger relays, the delayed invoker, the start message and the damage volumes.
void RegisterMonsterUtility(engine::Setup& s);

}  // namespace game
