#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// Lowers the rendering resolution of four well-known large screens when its scene starts.
class ResolAND : public engine::Behaviour {
  public:
    std::string rez;  // the screen size it looked up ("1920x1080")

    void Start();

    static void Describe(engine::ClassBuilder<ResolAND>& c);
};

}  // namespace game
