#pragma once
#include <map>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace game {

// Lowers the rendering resolution of the large screens it knows, from a fixed table, as soon
// as it is created. Other screens keep their resolution.
class GraphicsInitializator : public engine::Behaviour {
  public:
    // Screen size ("2960x1440") to the width and height to render at.
    std::map<std::string, std::pair<int, int>> resolutions;

    GraphicsInitializator();
    void Awake();
};

}  // namespace game
