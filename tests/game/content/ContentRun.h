#pragma once
// Helpers for the tests of the shipped scenes: the game on the shipped content, objects by
// name, the player moved by its character controller, taps through the main camera.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/register.h"

namespace contenttest {

class ContentRun {
  public:
    ContentRun() : app_(MakeApp()) {}

    engine::Application& app() { return *app_; }
    engine::PrefStore& prefs() { return app_->prefs(); }
    std::string scene() const { return app_->scenes().active().name; }
    bool Boot(const std::string& name) { return app_->Boot(name); }
    void RunFor(double seconds) { app_->RunFor(seconds); }
    void Tick(int frames = 1) { app_->RunFrames(frames); }
    size_t errors() const { return app_->log().ErrorCount(); }

    // An object of the running scenes by name, active or not.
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

    // Real seconds until the running scene is another one; false when it stays for `limit`.
    bool RunUntilSceneChanges(double limit) {
        const std::string from = scene();
        const double end = app_->time().unscaledTime + limit;
        while (scene() == from && app_->time().unscaledTime < end) Tick();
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

    // A finger touching and leaving the object's collider, aimed through the main camera.
    void Tap(const std::string& name) {
        auto* col = Require(name).GetComponent<engine::BoxCollider>();
        ASSERT_NE(col, nullptr) << name << " has no collider";
        ASSERT_NE(engine::Camera::main(), nullptr);
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(col->worldCenter());
        engine::InputEvent e{engine::InputEvent::Kind::Touch};
        e.position = {p.x, p.y};
        e.phase = engine::TouchPhase::Began;
        app_->input().Queue(e);
        e.phase = engine::TouchPhase::Ended;
        app_->input().Queue(e);
        Tick();
    }

  private:
    static std::unique_ptr<engine::Application> MakeApp() {
        // Registered first, so the class-shared state is reset for the new run.
        game::RegisterGameClasses();
        engine::Application::Options o;
        o.contentDir = NT_CONTENT_DIR;
        return std::make_unique<engine::Application>(o);
    }

    std::unique_ptr<engine::Application> app_;
};

}  // namespace contenttest
