#pragma once
// `nighttape play`: the game in a window, drawn with OpenGL ES 3.0 through SDL2.
#include <iosfwd>
#include <string>
#include <vector>

namespace frontend {

// `args` after "play". Returns the exit status of the runner's commands (0, 1 failed, 2 usage).
int PlayMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace frontend
