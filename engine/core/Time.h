#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;       // game time (scaled)
    double deltaTime = 0;  // this frame, scaled
    double smoothDeltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double timeScale = 1;
    double frameTime = 1.0 / 60.0;  // the headless runner's fixed frame length
    double maximumDeltaTime = 1.0 / 3.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Game time of the current Application.
class Time {
  public:
    static float time();
    static float deltaTime();  // the fixed step inside FixedUpdate
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static void SetFixedDeltaTime(float s);
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int frameCount();
    static TimeState& state();
};

}  // namespace engine
