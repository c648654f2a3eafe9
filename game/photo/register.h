#pragma once

namespace engine {
class Setup;
}

namespace game {

// The keyboard-and-mouse photo camera of the save-slot kit.
void RegisterPhoto(engine::Setup& s);

}  // namespace game
