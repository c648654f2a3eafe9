#pragma once
// Helpers for the level-ending tests: a small content folder with an empty level and every
// scene a level can end in, objects made in code, and what the trace says happened when.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/flow/shared/FadeInOut.h"
#include "game/register.h"
#include "support/ContentFolder.h"
#include "support/TestWorld.h"

namespace completiontest {

// One frame at the headless runner's default rate.
constexpr double kFrame = 1.0 / 60.0;

// The game's classes and the player framework's damage classes, before any Application.
inline void RegisterClasses() {
    game::RegisterGameClasses();
}

// A world built in code, without scenes.
inline test::TestWorld CodeWorld() {
    RegisterClasses();
    return test::TestWorld();
}

inline const std::vector<std::string>& EndScenes() {
    static const std::vector<std::string> names = {
        "LoadLevel2", "LoadLevel3", "LoadLevel4", "LoadLevel5",   "LoadLevel6",
        "LoadLevel7", "LoadLevel8", "LoadLevel9", "LoadLevel10",  "DayDown",
        "Sinema",     "Dead",       "Dead2",      "LoadMainMenu", "MainMenu"};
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
        for (auto* o : world().Objects())
            if (o && !o->destroying() && o->name == name) return *o;
        throw std::runtime_error("no object named " + name);
    }

    // Game time the scene was last loaded at; negative when it never was.
    double LoadedAt(const std::string& name) const {
        double at = -1;
        for (auto& e : app_->trace().OfKind("scene-loaded"))
            if (e.subject == name) at = e.time;
        return at;
    }
    // Position of the first trace event of that kind and subject; -1 when there is none.
    long TraceIndex(const std::string& kind, const std::string& subject) const {
        auto& ev = app_->trace().events();
        for (size_t i = 0; i < ev.size(); ++i)
            if (ev[i].kind == kind && ev[i].subject == subject) return static_cast<long>(i);
        return -1;
    }

  private:
    LevelContent content_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace completiontest
