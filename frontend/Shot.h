#pragma once
// `nighttape shot`: one frame of the game drawn offscreen, written as a PNG.
#include <iosfwd>
#include <string>
#include <vector>

namespace frontend {

int ShotMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace frontend
