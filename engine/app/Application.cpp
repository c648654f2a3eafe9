/*
 * Brings up one run, steps it and takes it down. The constructor makes itself the current
 * Application, settles the data folder, installs services, subsystems and modules, and only then
 * loads the content into those services; Tick and the loops built on it drive the frames.
 * Instances may nest: each remembers the one before it and puts it back, so they must be destroyed
 * in reverse order of creation.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/core/DataFolder.h"
#include "engine/core/Layers.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Registry.h"
#include "engine/register.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
Application* g_app = nullptr;

// create_directory returns true only when it made the folder, so one that already exists is not
// taken over; another number is tried, up to 100 times.
std::filesystem::path MakeTempDir() {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("nighttape-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot create a temporary data folder");
}
}  // namespace

Application::Application() : Application(Options{}) {}

// run_ is built from opts_, not from the moved-from opts, which relies on opts_ being declared
// before run_ in the class.
Application::Application(Options opts)
    : opts_(std::move(opts)), run_(opts_.frameTime, opts_.seed, opts_.echoLog) {
    previous_ = g_app;
    g_app = this;
    if (opts_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = opts_.dataDir;
    }
    Services& s = run_.services();
    // Both are in place before RegisterEngine, so subsystems can use them while they install, and
    // they outlast the later services at shutdown.
    s.Emplace<DataFolder>().path = dataDir_;
    s.Emplace<LayerNames>();
    Setup setup(ClassRegistry::Get(), &run_);
    RegisterEngine(setup);
    for (Module m : opts_.modules) m(setup);
    ClassRegistry::Get().RunStaticResets();

    Project& project = s.Get<Project>();
    if (!opts_.contentDir.empty()) {
        // Content errors are the caller's to report; the run cannot go on without a project.
        try {
            project = Project::Load(opts_.contentDir);
            s.Get<AssetDatabase>().Load((opts_.contentDir / "assets.json").string());
        } catch (...) {
            // The destructor does not run when a constructor throws, so the folder and g_app are
            // dealt with by hand. The error code keeps a failed removal from replacing the
            // exception.
            std::error_code ec;
            if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ec);
            g_app = previous_;
            throw;
        }
        hasContent_ = true;
        s.Get<InputState>().SetAxes(project.axes);
        QualityState& quality = s.Get<QualityState>();
        // The names go in before the level is clamped to them: with three names, 5 becomes 2 and
        // -1 becomes 0.
        if (!project.qualityNames.empty()) quality.names = project.qualityNames;
        quality.level =
            std::clamp(project.qualityLevel, 0, static_cast<int>(quality.names.size()) - 1);
        ScreenState& screen = s.Get<ScreenState>();
        screen.width = project.screenWidth;
        screen.height = project.screenHeight;
        screen.current = {screen.width, screen.height, 60};
    }
    s.Get<LayerNames>().names = project.layers;
    // Progress survives a crash from a scene switch on: what the old scene left and the new one's
    // wake wrote is on disk before the new scene's first frame.
    Runtime& run = run_;
    s.Get<SceneManager>().afterSwitch = [&run] {
        if (auto* store = run.TryGet<PrefStore>()) store->Save();
    };
}

Application::~Application() {
    // The runtime goes first (objects, then the services newest first); then the data folder.
    run_.Shutdown();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    g_app = previous_;
}

Application& Application::Current() {
    if (!g_app) throw std::logic_error("no Application is running");
    return *g_app;
}
Application* Application::TryCurrent() {
    return g_app;
}

bool Application::Boot(const std::string& name) {
    std::string first = name;
    Project& project = Get<Project>();
    if (first.empty()) {
        if (project.buildList.empty()) {
            Log::Error("the build list of project.json is empty");
            return false;
        }
        first = project.buildList.front().name;
    }
    return Get<SceneManager>().LoadNow(first);
}

// Does nothing without an Application, where Current() would throw. RunFrames and RunFor read the
// request between frames.
void Application::Quit() {
    if (g_app) g_app->run_.RequestQuit();
}

std::string Application::persistentDataPath() {
    return Current().dataDir_.string();
}
int Application::targetFrameRate() {
    return Current().targetFrameRate_;
}
void Application::SetTargetFrameRate(int fps) {
    Current().targetFrameRate_ = fps;
    Trace::Add("frame-rate", std::to_string(fps));
}

// Statics that go through Current() must act on the instance being ticked, even if another was
// created later; that one is current again afterwards.
void Application::Tick() {
    Application* prev = g_app;
    g_app = this;
    if (beforeFrame) beforeFrame(*this);
    run_.Tick();
    g_app = prev ? prev : this;
}

void Application::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested(); ++i) Tick();
}

void Application::RunFor(double seconds) {
    // Sixty steps of 1/60 can add up to just under 1 second; the slack of 1e-9 keeps that from
    // costing a 61st frame.
    double end = time().unscaledTime + seconds - 1e-9;
    while (time().unscaledTime < end && !quitRequested()) Tick();
}

}  // namespace engine
