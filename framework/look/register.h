#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The touch-look control.
void RegisterLook(engine::Setup& s);

}  // namespace framework
