#pragma once
// Helpers for the flow tests: an Application on the shipped content, taps on named objects,
// and the times scenes were loaded at.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/flow/shared/FadeInOut.h"
#include "game/register.h"
#include "support/TestWorld.h"

namespace flowtest {

// Registers the game's classes first, so the class-shared state is reset for the new run.
inline engine::Application::Options ContentOptions() {
    game::RegisterGameClasses();
    engine::Application::Options o;
    o.contentDir = NT_CONTENT_DIR;
    return o;
}

// A world built in code, with the game's classes registered under their names.
inline test::TestWorld CodeWorld() {
    game::RegisterGameClasses();
    return test::TestWorld();
}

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
    engine::GameObject* Object(const std::string& name) {
        for (auto* o : app_->world().Objects())
            if (o && !o->destroying() && o->name == name) return o;
        return nullptr;
    }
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
    void TouchAt(engine::Vec2 screen) {
        engine::InputEvent e{engine::InputEvent::Kind::Touch};
        e.position = screen;
        e.phase = engine::TouchPhase::Began;
        app_->Get<engine::InputState>().Queue(e);
        e.phase = engine::TouchPhase::Ended;
        app_->Get<engine::InputState>().Queue(e);
    }
    void Key(engine::KeyCode k, bool down) {
        engine::InputEvent e{down ? engine::InputEvent::Kind::KeyDown
                                  : engine::InputEvent::Kind::KeyUp};
        e.key = k;
        app_->Get<engine::InputState>().Queue(e);
    }

    // Game time the scene was last loaded at; negative when it never was.
    double LoadedAt(const std::string& sceneName) const {
        double at = -1;
        for (auto& e : app_->trace().OfKind("scene-loaded"))
            if (e.subject == sceneName) at = e.time;
        return at;
    }
    int LoadCount(const std::string& sceneName) const {
        int n = 0;
        for (auto& e : app_->trace().OfKind("scene-loaded")) n += e.subject == sceneName;
        return n;
    }

  private:
    std::unique_ptr<engine::Application> app_;
};

// One frame at the headless runner's default rate.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace flowtest
