#pragma once

namespace engine {
class Setup;
}

namespace game {

// Telephones: ringing on a countdown, pick-ups, captioned calls and the last call.
void RegisterPhone(engine::Setup& s);

}  // namespace game
