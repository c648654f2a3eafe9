#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// The scene of a stored "Level" (1 to 11); empty for any other value.
std::string LevelScene(int level);

// The continue scene's loader: opens the scene of the level the player last entered.
class ContinueLoad : public engine::Behaviour {
  public:
    engine::Sequence Start();
};

}  // namespace game
