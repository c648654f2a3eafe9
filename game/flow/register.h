#pragma once

namespace engine {
class Setup;
}

namespace game {

// Start-up, menus, loading, level completion, death and the ending.
void RegisterFlow(engine::Setup& s);

}  // namespace game
