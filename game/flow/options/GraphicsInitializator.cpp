/*
 * Swaps a listed screen size for a smaller render size and applies it full screen. The constructor
 * fills the table, so it is complete before Awake looks anything up.
 */
#include "game/flow/options/GraphicsInitializator.h"

#include "game/flow/options/ScreenSizeKey.h"

namespace game {

using namespace engine;

GraphicsInitializator::GraphicsInitializator() {
    resolutions.emplace("2960x1440", std::pair{1480, 720});
    resolutions.emplace("2220x1080", std::pair{1480, 720});
    resolutions.emplace("2160x1080", std::pair{1480, 720});
    resolutions.emplace("2880x1440", std::pair{1480, 720});
    resolutions.emplace("2560x1440", std::pair{1280, 720});
    resolutions.emplace("1920x1200", std::pair{1024, 640});
    resolutions.emplace("1920x1080", std::pair{1280, 720});
    resolutions.emplace("1600x1200", std::pair{1024, 768});
    resolutions.emplace("2048x1536", std::pair{1024, 768});
}

void GraphicsInitializator::Awake() {
    auto it = resolutions.find(ScreenSizeKey(Screen::currentResolution()));
    // The key must match exactly: 1920x1080 finds 1280 by 720, while 1080x1920 finds nothing and
    // returns here.
    if (it == resolutions.end()) return;
    Screen::SetResolution(it->second.first, it->second.second, true);
}

}  // namespace game
