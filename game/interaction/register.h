#pragma once

namespace engine {
class Setup;
}

namespace game {

// Items, keys, notes and pick-ups, trigger volumes, footsteps and the shake counter.
void RegisterInteraction(engine::Setup& s);

}  // namespace game
