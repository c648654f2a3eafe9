#pragma once
// The device screen a run pretends to have (`nighttape run --screen 1344x756`).
#include <optional>
#include <string_view>

namespace runner {

struct ScreenSize {
    int width = 0, height = 0;
};

// Each side of a screen size is a whole number of pixels from 1 to this.
constexpr int kMaxScreenSide = 16384;

// "WIDTHxHEIGHT" (an x or an X between two whole numbers); nothing else, no spaces.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);

bool IsValid(ScreenSize s);

}  // namespace runner
