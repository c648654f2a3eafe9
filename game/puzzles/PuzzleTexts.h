#pragma once
#include <string>
#include <string_view>

namespace game {

// What the puzzles' close-ups show the player (their help labels and the abort caption), in the
// stored language ("NewLeng": 1 Russian, 2 English, 3 Portuguese, 4 Turkish). The English text is
// the key; a text the table does not know is shown as written, and so is every text when no
// language is stored.
std::string PuzzleText(std::string_view english);

}  // namespace game
