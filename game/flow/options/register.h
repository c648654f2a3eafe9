#pragma once

namespace engine {
class Setup;
}

namespace game {

// The start-up graphics (quality and resolution) and the options of the menu and the levels.
void RegisterOptions(engine::Setup& s);

}  // namespace game
