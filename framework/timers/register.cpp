#include "framework/timers/register.h"

#include "engine/core/Runtime.h"
#include "engine/core/Setup.h"
#include "framework/timers/Timers.h"

namespace framework {

void RegisterTimers(engine::Setup& s) {
    if (!s.running()) return;
    engine::Runtime& run = s.runtime();
    s.services().Emplace<Timers>(&run.time());
    // With the sequences: a timer's call sees the same frame as a sequence's wait ending.
    s.frame().Add(engine::FramePhase::Sequences, 20, "framework.timers",
                  [&run] { run.Get<Timers>().Advance(run.time().time); });
}

}  // namespace framework
