#pragma once

namespace engine {
class Setup;
}

namespace game {

// The atmosphere effects: amnesia and distortion, lights and sparks, dissolves, ambient sound.
void RegisterEffects(engine::Setup& s);

}  // namespace game
