#pragma once
// Helpers for the tests of the shipped scenes: the game on the shipped content, objects by
// name, the player moved by its character controller, taps through the main camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/flow/FlowTest.h"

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
