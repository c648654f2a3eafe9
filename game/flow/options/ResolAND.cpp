/*
 * Looks the screen size up once at start and applies a smaller full-screen size; sizes outside the
 * chain keep their resolution.
 */
#include "game/flow/options/ResolAND.h"

#include "game/flow/options/ScreenSizeKey.h"

namespace game {

using namespace engine;

void ResolAND::Start() {
    // Kept in a field that Describe binds, and compared as text, so width and height must both
    // match.
    rez = ScreenSizeKey(Screen::currentResolution());
    if (rez == "2560x1440") {
        Screen::SetResolution(1280, 720, true);
    } else if (rez == "1920x1200") {
        Screen::SetResolution(1280, 768, true);
    } else if (rez == "1920x1080") {
        Screen::SetResolution(1280, 720, true);
    } else if (rez == "1600x1200" || rez == "2048x1536") {
        Screen::SetResolution(1400, 1050, true);
    }
}

void ResolAND::Describe(ClassBuilder<ResolAND>& c) {
    c.field("rez", &ResolAND::rez);
}

}  // namespace game
