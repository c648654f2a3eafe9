#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// The device's screen size as the resolution tables name it: "1920x1080".
inline std::string ScreenSizeKey(const engine::Resolution& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

}  // namespace game
