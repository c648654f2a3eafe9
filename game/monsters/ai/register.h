#pragma once

namespace engine {
class Setup;
}

namespace game {

// The monsters' behaviour and their waypoints.
void RegisterMonsterAI(engine::Setup& s);

}  // namespace game
