/*
 * Adds the touch-look behaviour to the class registry of the setup passed in.
 */
#include "framework/look/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/look/TouchLook.h"

namespace framework {

void RegisterLook(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<TouchLook>();
}

}  // namespace framework
