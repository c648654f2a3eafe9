#pragma once

namespace engine {
class Setup;
}

namespace framework {

// Delayed calls on game time.
void RegisterTimers(engine::Setup& s);

}  // namespace framework
