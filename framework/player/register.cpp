#include "framework/player/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"

namespace framework {

void RegisterPlayer(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<FirstPersonController>("FirstPersonController");
    r.Register<PlayerEventHandler>("PlayerEventHandler");
    r.Register<PlayerInput>("PlayerInput");
}

}  // namespace framework
