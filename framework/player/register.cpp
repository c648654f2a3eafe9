#include "framework/player/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/player/FirstPersonController.h"

namespace framework {

void RegisterPlayer(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<FirstPersonController>();
}

}  // namespace framework
