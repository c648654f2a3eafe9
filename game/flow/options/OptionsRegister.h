#pragma once

namespace engine {
class ClassRegistry;
}

namespace game {

// The start-up graphics (quality and resolution) and the options of the menu and the levels.
void RegisterOptionsClasses(engine::ClassRegistry& r);

}  // namespace game
