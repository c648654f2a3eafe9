#pragma once

namespace engine {
class Setup;
}

namespace game {

// The camcorder, its batteries, and taking it and its availability per level.
void RegisterCamera(engine::Setup& s);

}  // namespace game
