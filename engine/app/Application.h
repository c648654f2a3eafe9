#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Setup.h"

namespace engine {

class World;

// One run of the game, composed from the engine's subsystems: the composition root. Each
// subsystem installs itself (services, frame steps, classes, asset kinds) through its own
// Register function; this class only knows the list (engine/register.cpp) and the content.
// Game code reaches the subsystems through their static facades (Time, Input, Prefs ...).
class Application {
  public:
    using Module = void (*)(Setup&);
    struct Options {
        std::filesystem::path contentDir;  // empty: no content (tests build worlds in code)
        std::filesystem::path dataDir;     // empty: a fresh temporary folder
        double frameTime = 1.0 / 60.0;
        uint64_t seed = 0;
        bool echoLog = false;
        // Installed after the engine's own subsystems, before the content is read.
        std::vector<Module> modules = {};
    };

    explicit Application(Options opts);
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One frame in the engine's frame order.
    void Tick();
    void RunFrames(int n);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    // Loads the first scene of the build list (or `name`) at once. False on error.
    bool Boot(const std::string& name = {});

    Runtime& runtime() { return run_; }
    Services& services() { return run_.services(); }
    template <class T>
    T& Get() {
        return run_.Get<T>();
    }
    template <class T>
    T* TryGet() const {
        return run_.TryGet<T>();
    }
    World& world() { return run_.world(); }
    LogSink& log() { return run_.log(); }
    TraceSink& trace() { return run_.trace(); }
    TimeState& time() { return run_.time(); }
    std::mt19937_64& rng() { return run_.rng(); }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    bool hasContent() const { return hasContent_; }

    // Requests an orderly end: the store is flushed and the runner stops after this frame.
    static void Quit();
    bool quitRequested() const { return run_.quitRequested(); }
    static std::string persistentDataPath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isMobilePlatform() { return true; }

    static Application& Current();
    static Application* TryCurrent();

    // Called between frames by whoever owns the loop (runner, tests) to add services.
    std::function<void(Application&)> beforeFrame;

  private:
    Options opts_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    bool hasContent_ = false;
    int targetFrameRate_ = -1;
    Runtime run_;
    Application* previous_ = nullptr;
};

}  // namespace engine
