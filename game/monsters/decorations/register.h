#pragma once

namespace engine {
class Setup;
}

namespace game {

// Health, regeneration and the monsters' animation link.
void RegisterDecorations(engine::Setup& s);

}  // namespace game
