#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The first-person camera.
void RegisterCamera(engine::Setup& s);

}  // namespace framework
