/*
 * Creates the input and cursor services of a running application, then applies the queued events
 * once a frame, at order 0 of the Input phase.
 */
#include "engine/input/register.h"

#include "engine/core/Setup.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace engine {

void RegisterInput(Setup& s) {
    if (!s.running()) return;
    Runtime& run = s.runtime();
    InputState& in = s.services().Emplace<InputState>();
    s.services().Emplace<CursorState>();
    s.frame().Add(FramePhase::Input, 0, "input.apply", [&in, &run] {
        in.frameEvents = in.BeginFrame(static_cast<float>(run.time().unscaledDeltaTime));
    });
}

}  // namespace engine
