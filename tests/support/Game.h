#pragma once
// The test support layer, game part: every class the game's scenes use registered under its
// scene name, the game on the shipped content or on a level written in memory, and the helpers
// the flow, completion, options, sensor and shipped-scene tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/flow/shared/FadeInOut.h"
#include "game/register.h"
#include "support/World.h"

namespace test {

// The game's classes, the options' and the player framework's, before any Application, so the
// class-shared state is reset for it.
inline void RegisterGameClasses() {
    game::RegisterGameClasses();
}

// A world built in code, with the game's classes registered under their names.
inline TestWorld CodeWorld() {
    RegisterGameClasses();
    return TestWorld();
}

}  // namespace test

// Helpers for the flow tests: an Application on the shipped content, taps on named objects,
// and the times scenes were loaded at.

namespace flowtest {

// Registers the game's classes first, so the class-shared state is reset for the new run.
inline engine::Application::Options ContentOptions() {
    test::RegisterGameClasses();
    engine::Application::Options o;
    o.contentDir = NT_CONTENT_DIR;
    return o;
}

using test::CodeWorld;

class GameRun {
  public:
    GameRun() : app_(std::make_unique<engine::Application>(ContentOptions())) {}

    engine::Application& app() { return *app_; }
    engine::PrefStore& prefs() { return app_->Get<engine::PrefStore>(); }
    std::string scene() { return app_->Get<engine::SceneManager>().active().name; }
    bool Boot(const std::string& name) { return app_->Boot(name); }
    void RunFor(double s) { app_->RunFor(s); }
    void Tick(int n = 1) { app_->RunFrames(n); }
    double time() const { return app_->time().time; }

    // Any object of the running scenes by name, active or not.
    engine::GameObject* Object(const std::string& name) { return test::ObjectNamed(*app_, name); }
    engine::GameObject& Require(const std::string& name) {
        auto* o = Object(name);
        if (!o) throw std::runtime_error("no object named " + name + " in " + scene());
        return *o;
    }

    // A finger touching and leaving the object's collider in the next frame.
    void Tap(const std::string& name) {
        auto* col = Require(name).GetComponent<engine::BoxCollider>();
        ASSERT_NE(col, nullptr) << name << " has no collider";
        ASSERT_NE(engine::Camera::main(), nullptr);
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(col->worldCenter());
        TouchAt({p.x, p.y});
    }
    void TouchAt(engine::Vec2 screen) { test::TouchAt(*app_, screen); }
    void Key(engine::KeyCode k, bool down) { test::Key(*app_, k, down); }

    // Game time the scene was last loaded at; negative when it never was.
    double LoadedAt(const std::string& sceneName) const {
        return test::LoadedAt(app_->trace(), sceneName);
    }
    int LoadCount(const std::string& sceneName) const {
        return test::LoadCount(app_->trace(), sceneName);
    }

  private:
    std::unique_ptr<engine::Application> app_;
};

using test::kFrame;

}  // namespace flowtest

// Helpers for the tests of the shipped scenes: the game on the shipped content, objects by
// name, the player moved by its character controller, taps through the main camera.

namespace contenttest {

// The flow tests' run on the shipped content, plus what the scene tests need.
class ContentRun : public flowtest::GameRun {
  public:
    size_t errors() { return app().log().ErrorCount(); }

    // Real seconds until the running scene is another one; false when it stays for `limit`.
    bool RunUntilSceneChanges(double limit) {
        const std::string from = scene();
        const double end = app().time().unscaledTime + limit;
        while (scene() == from && app().time().unscaledTime < end) Tick();
        return scene() != from;
    }

    // Moves the player (tagged "Player") into `target`'s volume through its character
    // controller, as walking there would, and lets the physics report it.
    void MovePlayerInto(const std::string& target) {
        auto* player = engine::GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        auto* cc = player->GetComponent<engine::CharacterController>();
        ASSERT_NE(cc, nullptr);
        engine::Vec3 to = Require(target).transform().position() - player->transform().position();
        cc->Move({to.x, 0, to.z});
        Tick(3);
    }

    // A tap on the object's collider, and the frame that delivers it.
    void Tap(const std::string& name) {
        flowtest::GameRun::Tap(name);
        Tick();
    }
};

}  // namespace contenttest

// Helpers for the level-ending tests: a small content folder with an empty level and every
// scene a level can end in, objects made in code, and what the trace says happened when.

namespace completiontest {

using test::CodeWorld;
using test::kFrame;
inline void RegisterClasses() {
    test::RegisterGameClasses();
}

inline const std::vector<std::string>& EndScenes() {
    static const std::vector<std::string> names = {
        "LoadLevel2", "LoadLevel3",   "LoadLevel4",  "LoadLevel5", "LoadLevel6", "LoadLevel7",
        "LoadLevel8", "LoadLevel9",   "LoadLevel10", "DayDown",    "Sinema",     "Dead",
        "Dead2",      "LoadMainMenu", "MainMenu",    "TheEND"};
    return names;
}

// "Level" (the given text, empty by default) plus an empty scene for every way out of a level.
class LevelContent {
  public:
    explicit LevelContent(const std::string& level = R"({"objects": []})")
        : folder_(Scenes(level)) {
        std::string build = R"({"name":"Level","file":"scenes/Level.json"})";
        for (auto& n : EndScenes())
            build += R"(,{"name":")" + n + R"(","file":"scenes/)" + n + R"(.json"})";
        folder_.Write("project.json",
                      R"({"buildList":[)" + build + R"(],"tags":["Player","Monstr","Panelroot"]})");
    }
    const std::filesystem::path& dir() const { return folder_.dir(); }

  private:
    static std::map<std::string, std::string> Scenes(const std::string& level) {
        std::map<std::string, std::string> s{{"Level", level}};
        for (auto& n : EndScenes()) s[n] = R"({"objects": []})";
        return s;
    }
    test::ContentFolder folder_;
};

// A run that has opened "Level" and played its first frame.
class LevelRun {
  public:
    explicit LevelRun(const std::string& level = R"({"objects": []})") : content_(level) {
        RegisterClasses();
        engine::Application::Options o;
        o.contentDir = content_.dir();
        app_ = std::make_unique<engine::Application>(o);
        if (!app_->Boot("Level")) throw std::runtime_error("the test level does not load");
        app_->RunFrames(1);
    }

    engine::Application& app() { return *app_; }
    engine::World& world() { return app_->world(); }
    std::string scene() { return app_->Get<engine::SceneManager>().active().name; }
    void Tick(int n = 1) { app_->RunFrames(n); }
    void RunFor(double s) { app_->RunFor(s); }
    double time() const { return app_->time().time; }
    double realTime() const { return app_->time().unscaledTime; }

    // A new object; a persistent one outlives the scene switch, so only the code under test
    // can destroy it.
    engine::GameObject& Create(const std::string& name, const std::string& tag = "Untagged",
                               bool active = true, bool persistent = false) {
        auto& go = world().Create(name);
        go.tag = tag;
        if (persistent) engine::DontDestroyOnLoad(go);
        if (!active) go.SetActive(false);
        return go;
    }
    // Any object of the running scenes by name, active or not.
    engine::GameObject& Require(const std::string& name) {
        return test::RequireObject(*app_, name);
    }

    // Game time the scene was last loaded at; negative when it never was.
    double LoadedAt(const std::string& name) const { return test::LoadedAt(app_->trace(), name); }
    // Position of the first trace event of that kind and subject; -1 when there is none.
    long TraceIndex(const std::string& kind, const std::string& subject) const {
        return test::TraceIndex(app_->trace(), kind, subject);
    }

  private:
    LevelContent content_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace completiontest

// Helpers for the options tests: a world with the game's, the options' and the platform
// effects' classes registered, radio groups of look objects, clips and taps.

namespace optionstest {

inline void RegisterClasses() {
    test::RegisterGameClasses();
}
inline test::TestWorld World() {
    return test::CodeWorld();
}
using test::AddByName;
using test::AddClip;

// An option group: a selected and an unselected look per option, all shown at first.
struct Radio {
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> options;

    Radio(test::TestWorld& w, const std::vector<std::string>& names) {
        for (auto& n : names) options.emplace_back(&w.Create(n + "ON"), &w.Create(n + "OFF"));
    }
    engine::GameObject& on(size_t i) const { return *options[i].first; }
    engine::GameObject& off(size_t i) const { return *options[i].second; }

    // The option shown as selected when the group is in a proper radio state, otherwise -1.
    int Selected() const {
        int selected = -1;
        for (size_t i = 0; i < options.size(); ++i) {
            bool on = options[i].first->activeSelf(), offShown = options[i].second->activeSelf();
            if (on == offShown) return -1;
            if (on) {
                if (selected >= 0) return -1;
                selected = static_cast<int>(i);
            }
        }
        return selected;
    }
    bool AllShown() const {
        for (auto& [on, off] : options)
            if (!on->activeSelf() || !off->activeSelf()) return false;
        return true;
    }
};

using test::CountOf;
using test::MainCamera;
using test::ObjectNamed;
using test::Tap;

}  // namespace optionstest

// Shared set-up of the sensor tests: the classes under their scene names, and small physics
// worlds of boxes and spheres.

namespace sensortest {

inline void RegisterClasses() {
    test::RegisterGameClasses();
}

// Put first in a fixture, so the classes are registered before its world is made.
struct Registered {
    Registered() { RegisterClasses(); }
};

// A world with a monster, for the sensor fixtures.
struct SensorWorld : ::testing::Test {
    Registered registered;
    test::TestWorld w;
    engine::GameObject& monster = w.Create("Monster");

    // Ticks until `done` holds (at most `frames` frames); false when it never did.
    template <class F>
    bool TickUntil(F done, int frames = 30) {
        for (int i = 0; i < frames && !done(); ++i) w.Tick();
        return done();
    }
    int64_t frame() { return w.app().time().frameCount; }
};

constexpr int kBlockerLayer = 8;
constexpr uint32_t kBlockers = 1u << kBlockerLayer;

// A solid box (a wall) on the blocker layer.
inline engine::GameObject& Wall(test::TestWorld& w, engine::Vec3 at, engine::Vec3 size) {
    auto& go = w.Create("Wall");
    go.layer = kBlockerLayer;
    go.transform().SetPosition(at);
    go.Add<engine::BoxCollider>().size = size;
    return go;
}

// A sensor's volume: a trigger sphere on the sensor's own object.
inline engine::SphereCollider& Volume(engine::GameObject& go, float radius) {
    auto& c = go.Add<engine::SphereCollider>();
    c.isTrigger = true;
    c.radius = radius;
    return c;
}

// The body of something that walks about (the player): a character controller, which sets off
// the triggers it enters, as static colliders do not.
inline engine::CharacterController& Body(engine::GameObject& go, float radius = 0.4f) {
    auto& c = go.Add<engine::CharacterController>();
    c.radius = radius;
    c.height = std::max(1.8f, 2 * radius);
    return c;
}

// Records what an event list raises, with the frame it was raised in.
template <class P>
struct Recorder {
    struct Hit {
        P* provider;
        int64_t frame;
    };
    std::vector<Hit> hits;
    template <class E>
    void Listen(E& event) {
        event.AddListener([this](P* p) {
            hits.push_back({p, engine::Application::Current().time().frameCount});
        });
    }
    size_t Count(const P* p) const {
        size_t n = 0;
        for (auto& h : hits) n += h.provider == p;
        return n;
    }
};

}  // namespace sensortest
