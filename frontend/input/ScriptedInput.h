#pragma once
// Input from a .play script for `nighttape play`: its input lines (keys, touches, axes, the
// accelerometer, quit) queued as the real time of the window's run reaches them, as a player
// would give them.
#include <string>

#include "app/PlayScript.h"

namespace engine {
class InputState;
}

namespace frontend {

class ScriptedInput {
  public:
    // Throws runner::PlayScriptError naming each line that is not input.
    explicit ScriptedInput(runner::PlayScript script);
    // Queues every line due by `now` (real seconds since the start). False once a quit line ran.
    bool Feed(double now, engine::InputState& input);

  private:
    runner::PlayScript script_;
    size_t next_ = 0;
};

}  // namespace frontend
