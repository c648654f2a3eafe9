#pragma once
#include "engine/Engine.h"

namespace game {

// Scales the rendering resolution down when its scene starts: by a fixed size for two
// screens, to 70% for the common wide phone screens and to 80% for every other screen.
class ResolAND1 : public engine::Behaviour {
  public:
    void Start();
};

}  // namespace game
