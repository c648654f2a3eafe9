#pragma once

namespace engine {
class Setup;
}

namespace game {

// The lock puzzles and the level's electrics.
void RegisterPuzzles(engine::Setup& s);

}  // namespace game
