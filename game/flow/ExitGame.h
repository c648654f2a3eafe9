#pragma once
#include "engine/Engine.h"

namespace game {

// Ends the application when tapped.
class ExitGame : public engine::Behaviour {
  public:
    void OnMouseDown() { engine::Application::Quit(); }
};

}  // namespace game
