#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

class World;
class SceneManager;
class PrefStore;
class InputState;
class AssetDatabase;
struct Project;
struct GuiState;
struct AudioState;
struct ScreenState;
struct QualityState;
class PhysicsWorld;
class NavWorld;

// One run of the game: owns the world, the scenes, the store and the platform state.
// Game code reaches it through the static classes (Time, Input, Prefs, SceneManager ...).
class Application {
  public:
    struct Options {
        std::filesystem::path contentDir;  // empty: no content (tests build worlds in code)
        std::filesystem::path dataDir;     // empty: a fresh temporary folder
        double frameTime = 1.0 / 60.0;
        uint64_t seed = 0;
        bool echoLog = false;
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

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    PrefStore& prefs();
    PrefStore* prefsIfOpen() { return prefs_.get(); }  // without opening the file
    InputState& input() { return *input_; }
    AssetDatabase& assets() { return *assets_; }
    Project& project() { return *project_; }
    GuiState& gui() { return *gui_; }
    AudioState& audio() { return *audio_; }
    ScreenState& screen() { return *screen_; }
    QualityState& quality() { return *quality_; }
    LogSink& log() { return log_; }
    TraceSink& trace() { return trace_; }
    TimeState& time() { return time_; }
    std::mt19937_64& rng() { return rng_; }
    PhysicsWorld& physics();
    NavWorld& nav();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    bool hasContent() const { return hasContent_; }

    // Requests an orderly end: the store is flushed and the runner stops after this frame.
    static void Quit();
    bool quitRequested() const { return quit_; }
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
    bool quit_ = false;
    int targetFrameRate_ = -1;
    LogSink log_;
    TraceSink trace_;
    TimeState time_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<GuiState> gui_;
    std::unique_ptr<AudioState> audio_;
    std::unique_ptr<ScreenState> screen_;
    std::unique_ptr<QualityState> quality_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavWorld> nav_;
    std::mt19937_64 rng_;
    Application* previous_ = nullptr;
    void DeliverPointers(const std::vector<struct InputEvent>& events);
    void RunOverlay(const std::vector<struct InputEvent>& events);
};

// The persistent preference store of the current Application.
class Prefs {
  public:
    static int GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
};

}  // namespace engine
