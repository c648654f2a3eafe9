#include "framework/controls/register.h"

#include "engine/core/Runtime.h"
#include "engine/core/Setup.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "framework/controls/TouchControls.h"

namespace framework {

void RegisterControls(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<TouchControls>();
    if (!s.running()) return;
    engine::Runtime& run = s.runtime();
    // After the input is applied and taps are delivered, before Start and Update.
    s.frame().Add(engine::FramePhase::Input, 30, "framework.controls", [&run] {
        for (TouchControls* c : run.world().FindObjectsOfType<TouchControls>())
            if (c->isActiveAndEnabled()) c->Poll();
    });
}

}  // namespace framework
