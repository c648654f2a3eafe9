/*
 * Adds Transform to the class registry held by the given Setup.
 */
#include "engine/core/register.h"

#include "engine/core/Setup.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterCore(Setup& s) {
    s.classes.Register<Transform>();
}

}  // namespace engine
