/*
 * Declares the texture and sprite assets, the camera, and the screen and quality state with their
 * static front ends. Screen and QualitySettings hold no data themselves: they work on the
 * ScreenState and QualityState that their state() returns. Camera relies on Screen for its aspect
 * and for converting between pixels and world space.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class ClassBuilder;

class Texture : public Asset {
  public:
    int width = 0, height = 0;
};

class Sprite : public Asset {
  public:
    Ref<Texture> texture;
    Rect rect;
};

// A viewpoint. The main camera is the first enabled camera tagged "MainCamera".
class Camera : public Behaviour {
  public:
    // The full vertical angle in degrees, used when the camera is not orthographic.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    float depth = 0;
    bool orthographic = false;
    // Half the height of the view in world units: 5 shows 10 units from bottom to top.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    Rect rect{0, 0, 1, 1};  // normalised viewport

    // Screen coordinates: pixels, origin bottom left.
    Ray ScreenPointToRay(Vec2 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;  // z: distance in front of the camera
    float aspect() const;

    static Camera* main();
    // A copy of the list in enable order; `depth` does not sort it.
    static std::vector<Camera*> allCameras();

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Camera>& c);
};

// Each mode except Windowed counts as full screen, MaximizedWindow included.
enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

struct Resolution {
    int width = 0, height = 0;
    int refreshRate = 60;
};

struct ScreenState {
    int width = 1280, height = 720;
    // The device's resolution. SetSize changes it along with the width and height above;
    // SetResolution changes only those two.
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

struct QualityState {
    std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    // Index into `names`, from 0. SetQualityLevel keeps it in range; a direct write does not.
    int level = 3;
    int vSyncCount = 0;
    int antiAliasing = 0;
};

class QualitySettings {
  public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static QualityState& state();
};

}  // namespace engine
