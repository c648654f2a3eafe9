#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The first-person player: its controller.
void RegisterPlayer(engine::Setup& s);

}  // namespace framework
