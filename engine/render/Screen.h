/*
 * Declares the screen state and the static methods that read and change it.
 */
#pragma once

namespace engine {

// Only Windowed counts as not full screen.
enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

struct Resolution {
    int width = 0, height = 0;
    int refreshRate = 60;
};

struct ScreenState {
    int width = 1280, height = 720;
    // The device's resolution: SetResolution(800, 600, false) leaves it at 1280 x 720, while
    // SetSize replaces its width and height.
    Resolution current{1280, 720, 60};
    bool fullScreen = true;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    float dpi = 320;
    int sleepTimeout = -2;
};

class Screen {
  public:
    static int width();
    static int height();
    static Resolution currentResolution();
    static bool fullScreen();
    static void SetResolution(int w, int h, bool fullscreen);
    static void SetResolution(int w, int h, FullScreenMode mode);
    static void SetSize(int w, int h);  // the device's screen (tests, --screen)
    static ScreenState& state();
};

}  // namespace engine
