/*
 * Walks the shipped content itself: the build list is loaded scene by scene, and the controls that
 * other tests tap are checked for being reachable. The second test projects a collider's centre to
 * the screen and casts a ray back through that point, the same projection that GameRun::Tap uses
 * to place its touch.
 */
#include <gtest/gtest.h>

#include "engine/scene/Project.h"
#include "support/Game.h"

using namespace engine;

TEST(FlowContent, StartsWithTheStartUpSceneAndEveryBuildSceneLoads) {
    flowtest::GameRun run;
    auto& list = run.app().Get<engine::Project>().buildList;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().name, "Start");
    EXPECT_EQ(list.size(), 34u);
    // One application goes through the whole list, so each scene is loaded on top of the state the
    // earlier ones left.
    for (auto& entry : list) {
        EXPECT_TRUE(run.app().Get<engine::SceneManager>().LoadNow(entry.name)) << entry.name;
        run.Tick();
        EXPECT_EQ(run.app().log().ErrorCount(), 0u) << entry.name;
        EXPECT_NE(Camera::main(), nullptr) << entry.name;
        EXPECT_NE(run.Object("Fade"), nullptr) << entry.name;
    }
}

namespace {
struct Tappable {
    const char* scene;
    std::vector<const char*> controls;  // activated first where the scene keeps them hidden
};
}  // namespace

// Each control the play scripts tap sits in the camera's view and is the one its tap hits.
TEST(FlowContent, EveryTappedControlIsInViewAndHitByItsOwnTap) {
    const Tappable scenes[] = {{"Start", {"RUSLEN", "ENGLEN", "PORLEN", "TURLEN"}},
                               {"MainMenu", {"NewGame", "ContinueON", "Exit"}},
                               {"ContinueStop", {"Yes", "No"}},
                               {"ExitA", {"ExitYes", "ExitNo"}}};
    for (auto& s : scenes) {
        flowtest::GameRun run;
        ASSERT_TRUE(run.Boot(s.scene));
        if (auto* choice = run.Object("LenGUE")) choice->SetActive(true);
        if (auto* cont = run.Object("ContinueON")) cont->SetActive(true);
        for (const char* name : s.controls) {
            auto* col = run.Require(name).GetComponent<BoxCollider>();
            ASSERT_NE(col, nullptr) << name;
            Vec3 p = Camera::main()->WorldToScreenPoint(col->worldCenter());
            // A positive z means the point lies in front of the camera; x and y alone could look
            // valid for one behind it.
            EXPECT_GT(p.z, 0) << name;
            EXPECT_GE(p.x, 0) << name;
            EXPECT_LT(p.x, Screen::width()) << name;
            EXPECT_GE(p.y, 0) << name;
            EXPECT_LT(p.y, Screen::height()) << name;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({p.x, p.y}), hit))
                << name;
            // Another collider lying nearer on the same ray would take the tap, so hitting
            // something is not enough.
            EXPECT_EQ(hit.collider, col) << name;
        }
    }
}
