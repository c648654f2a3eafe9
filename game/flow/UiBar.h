#pragma once
#include "engine/Engine.h"

namespace game {

// A flat image of the loading screen whose size a loader sets. Stands in for the UI toolkit's
// image until there is one: only its size matters to the game.
class UiBar : public engine::Behaviour {
  public:
    engine::Vec2 size{722, 20};  // width and height in pixels

    static void Describe(engine::ClassBuilder<UiBar>& c);
};

}  // namespace game
