#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The on-screen touch controls.
void RegisterControls(engine::Setup& s);

}  // namespace framework
