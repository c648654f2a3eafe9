#include "framework/controls/register.h"

#include "engine/core/Runtime.h"
#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/controls/TouchControls.h"

namespace framework {

void RegisterControls(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<TouchControls>();
    if (!s.running()) return;
    TouchControlsList& list = s.services().Emplace<TouchControlsList>();
    // After the input is applied and taps are delivered, before Start and Update. A control
    // enabled by another's poll waits for the next frame.
    s.frame().Add(engine::FramePhase::Input, 30, "framework.controls", [&list] {
        const size_t n = list.enabled.size();
        for (size_t i = 0; i < n && i < list.enabled.size(); ++i)
            if (list.enabled[i]->isActiveAndEnabled()) list.enabled[i]->Poll();
    });
}

}  // namespace framework
