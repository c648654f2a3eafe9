#pragma once

namespace engine {
class ClassRegistry;
}

namespace framework {

// The player's damage handler, its damage record and the object switch its death event drives.
void RegisterDamageClasses(engine::ClassRegistry& r);

}  // namespace framework
