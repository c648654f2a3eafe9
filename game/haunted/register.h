#pragma once

namespace engine {
class Setup;
}

namespace game {

// The haunted objects: dolls, paranormal zones, insect swarms.
void RegisterHaunted(engine::Setup& s);

}  // namespace game
