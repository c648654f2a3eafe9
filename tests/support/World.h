#pragma once
// The test support layer, engine part: a world built in code or booted on content (written from
// memory into a temporary folder), objects by name, taps, and what the log and trace say.
// Each test binary uses the parts of its own layer: World.h and Scenes.h need only the engine,
// Framework.h the framework, Game.h the game, Runner.h the runner.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/scene/Assets.h"

// A small world for tests: an Application with a temporary data folder and, optionally, content.

namespace test {

// Every log line, one a line, for failure messages.
inline std::string LogText(const engine::LogSink& log) {
    std::string out;
    for (auto& e : log.entries()) out += e.text + "\n";
    return out;
}

class TestWorld {
  public:
    // No content: build objects in code.
    TestWorld() : app_(std::make_unique<engine::Application>(engine::Application::Options{})) {}
    explicit TestWorld(engine::Application::Options o)
        : app_(std::make_unique<engine::Application>(std::move(o))) {}

    engine::Application& app() { return *app_; }
    engine::World& world() { return app_->world(); }
    engine::LogSink& log() { return app_->log(); }
    engine::TraceSink& trace() { return app_->trace(); }

    engine::GameObject& Create(std::string name = "GameObject") {
        return world().Create(std::move(name));
    }
    void Tick(int frames = 1) { app_->RunFrames(frames); }
    void RunFor(double seconds) { app_->RunFor(seconds); }
    double time() const { return app_->time().time; }

  private:
    std::unique_ptr<engine::Application> app_;
};

}  // namespace test

// Content held in memory for a test (project.json, assets.json, scenes), written to a temporary
// folder the application reads.

namespace test {

using Scenes = std::map<std::string, std::string>;

class ContentFolder {
  public:
    explicit ContentFolder(std::map<std::string, std::string> scenes,
                           std::string extraProject = "") {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("nt-content-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::string build;
        for (auto& [name, text] : scenes) {
            Write("scenes/" + name + ".json", text);
            if (!build.empty()) build += ",";
            build += "{\"name\":\"" + name + "\",\"file\":\"scenes/" + name + ".json\"}";
        }
        Write("project.json",
              "{\"buildList\":[" + build +
                  "],\"tags\":[\"Player\",\"Monstr\"],\"layers\":{\"8\":\"Blocker\"}" +
                  extraProject + "}");
        Write("assets.json",
              R"({"audio":[{"name":"creak","length":1.5},{"name":"touch","length":0.3}],
                  "textures":[{"name":"black","size":[4,4]}]})");
    }
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace test

namespace test {

// One frame at the headless runner's default rate.
constexpr double kFrame = 1.0 / 60.0;

// Any object of the running scenes by name, active or not.
inline engine::GameObject* ObjectNamed(engine::Application& app, const std::string& name) {
    for (auto* o : app.world().Objects())
        if (o && !o->destroying() && o->name == name) return o;
    return nullptr;
}
inline engine::GameObject& RequireObject(engine::Application& app, const std::string& name) {
    auto* o = ObjectNamed(app, name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
}

// A component of a registered class, by its name. The host should be inactive, so the test
// can fill the fields before the component wakes.
template <class Base>
Base& AddByName(engine::GameObject& host, const std::string& typeName) {
    const engine::ClassInfo* info = engine::ClassRegistry::Get().Find(typeName);
    if (!info) throw std::runtime_error(typeName + " is not registered");
    auto* c = dynamic_cast<Base*>(&host.AddComponent(*info));
    if (!c) throw std::runtime_error(typeName + " is not of the expected kind");
    return *c;
}

inline engine::AudioClip& AddClip(engine::Application& app, const std::string& name,
                                  float length = 0.3f) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    engine::AudioClip& ref = *clip;
    app.Get<engine::AssetDatabase>().Add("audio", std::move(clip));
    return ref;
}

// A camera to tap through, tagged as the main camera, at the origin looking along +z.
inline engine::Camera& MainCamera(TestWorld& w) {
    auto& cam = w.Create("Main Camera");
    cam.tag = "MainCamera";
    return cam.Add<engine::Camera>();
}

// Taps: a finger touching and leaving a screen point in the next frame.
inline void TouchAt(engine::Application& app, engine::Vec2 screen) {
    engine::InputEvent e{engine::InputEvent::Kind::Touch};
    e.position = screen;
    e.phase = engine::TouchPhase::Began;
    app.Get<engine::InputState>().Queue(e);
    e.phase = engine::TouchPhase::Ended;
    app.Get<engine::InputState>().Queue(e);
}
// The same on a world point, through the main camera; runs that frame.
inline void Tap(TestWorld& w, engine::Vec3 at) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(at);
    TouchAt(w.app(), {s.x, s.y});
    w.Tick();
}
inline void Key(engine::Application& app, engine::KeyCode k, bool down) {
    engine::InputEvent e{down ? engine::InputEvent::Kind::KeyDown
                              : engine::InputEvent::Kind::KeyUp};
    e.key = k;
    app.Get<engine::InputState>().Queue(e);
}

// Trace queries.
inline int CountOf(const engine::TraceSink& t, std::string_view kind, std::string_view subject) {
    int n = 0;
    for (auto& e : t.events()) n += e.kind == kind && e.subject == subject;
    return n;
}
// Position of the first event of that kind and subject; -1 when there is none.
inline long TraceIndex(const engine::TraceSink& t, std::string_view kind,
                       std::string_view subject) {
    auto& ev = t.events();
    for (size_t i = 0; i < ev.size(); ++i)
        if (ev[i].kind == kind && ev[i].subject == subject) return static_cast<long>(i);
    return -1;
}
// Game time the scene was last loaded at; negative when it never was.
inline double LoadedAt(const engine::TraceSink& t, std::string_view scene) {
    double at = -1;
    for (auto& e : t.OfKind("scene-loaded"))
        if (e.subject == scene) at = e.time;
    return at;
}
inline int LoadCount(const engine::TraceSink& t, std::string_view scene) {
    return CountOf(t, "scene-loaded", scene);
}

}  // namespace test
