/*
 * Keeps the screen's size and mode in the current Runtime's ScreenState, which each static method
 * looks up anew.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

ScreenState& Screen::state() {
    return Runtime::Current().Get<ScreenState>();
}
int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
Resolution Screen::currentResolution() {
    return state().current;
}
bool Screen::fullScreen() {
    return state().fullScreen;
}

void Screen::SetResolution(int w, int h, bool fullscreen) {
    SetResolution(w, h, fullscreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}
// `fullScreen` follows from the mode, so the two agree after each call. `current` keeps the
// device's size.
void Screen::SetResolution(int w, int h, FullScreenMode mode) {
    ScreenState& s = state();
    s.width = w;
    s.height = h;
    s.mode = mode;
    s.fullScreen = mode != FullScreenMode::Windowed;
    Trace::Add("resolution", std::to_string(w) + "x" + std::to_string(h),
               s.fullScreen ? "full screen" : "windowed");
}
// Changes both the game's size and the device's, keeps the refresh rate, and writes no trace line.
void Screen::SetSize(int w, int h) {
    ScreenState& s = state();
    s.width = w;
    s.height = h;
    s.current = {w, h, s.current.refreshRate};
}

}  // namespace engine
