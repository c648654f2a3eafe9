#pragma once

namespace engine {
class Setup;
}

namespace game {

// The camcorder's savers and the save-slot kit.
void RegisterSaves(engine::Setup& s);

}  // namespace game
