#pragma once

namespace engine {
class Setup;
}

namespace framework {

// The player's damage handler, its damage record and the object switch its death event drives.
void RegisterDamage(engine::Setup& s);

}  // namespace framework
