#pragma once

namespace engine {
class Setup;
}

namespace game {

// Every door: the family, the monster, event and automatic doors, lids and blockers.
void RegisterDoors(engine::Setup& s);

}  // namespace game
