/*
 * Registers the player's component classes and, in a running game, a PlayerFrame service whose
 * flag is true from the Time phase until the end of the frame. The two frame steps keep a
 * reference to that service, so it must outlive them.
 */
#include "framework/player/register.h"

#include "engine/core/Runtime.h"
#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/player/FirstPersonController.h"
#include "framework/player/PlayerEventHandler.h"
#include "framework/player/PlayerInput.h"
#include "framework/player/WeaponHandler.h"

namespace framework {

void RegisterPlayer(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<FirstPersonController>();
    r.Register<PlayerEventHandler>();
    r.Register<PlayerInput>();
    r.Register<WeaponHandler>();
    // The classes are registered even when nothing runs; services and frame steps need a run.
    if (!s.running()) return;
    PlayerFrame& frame = s.services().Emplace<PlayerFrame>();
    s.frame().Add(engine::FramePhase::Time, 1000, "framework.frameBegins",
                  [&frame] { frame.running = true; });
    s.frame().Add(engine::FramePhase::EndOfFrame, 100000, "framework.frameEnds",
                  [&frame] { frame.running = false; });
}

}  // namespace framework
