// The controls of the shipped scenes that the player taps sit in the main camera's view, and a
// tap at their place hits them and nothing in front of them.
#include <gtest/gtest.h>

#include "support/Game.h"

using contenttest::ContentRun;
using namespace engine;

namespace {
struct Tappable {
    const char* scene;
    std::vector<const char*> show;  // hidden by the scene until the player gets there
    std::vector<const char*> controls;
};

const Tappable kScenes[] = {
    {"MainMenu", {}, {"NewGame", "Exit", "OptionsButton"}},
    {"MainMenu",
     {"OptionsView"},
     {"Low", "Medium", "High", "Ultra", "RUSO", "ENGO", "PORO", "TURO", "OptionsBack"}},
    {"Dead", {"Touch"}, {"Touch"}},
    {"Level10", {"Touch"}, {"Touch"}},
};
}  // namespace

TEST(ShippedControls, AreInViewAndHitByTheirOwnTap) {
    for (auto& s : kScenes) {
        ContentRun run;
        ASSERT_TRUE(run.Boot(s.scene));
        run.Tick();
        for (const char* name : s.show) run.Require(name).SetActive(true);
        if (!s.show.empty() && std::string(s.show[0]) == "OptionsView")
            run.Require("MenuView").SetActive(false);
        run.Tick();
        for (const char* name : s.controls) {
            SCOPED_TRACE(std::string(s.scene) + "/" + name);
            auto* col = run.Require(name).GetComponent<BoxCollider>();
            ASSERT_NE(col, nullptr);
            Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            Vec3 p = cam->WorldToScreenPoint(col->worldCenter());
            EXPECT_GT(p.z, 0);
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, Screen::width());
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, Screen::height());
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({p.x, p.y}), hit, cam->farClipPlane,
                                         Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Collide));
            EXPECT_EQ(hit.collider, col);
        }
    }
}

// The options view: a quality tap stores and shows the choice; a language tap switches the
// menu's title a second later; the way back shows the menu view again.
TEST(ShippedControls, TheMenuOptionsStoreAndShowTheChoice) {
    ContentRun run;
    run.prefs().SetInt("seting", 2);
    ASSERT_TRUE(run.Boot("MainMenu"));
    run.Tick();
    run.Tap("OptionsButton");
    run.RunFor(1.1);
    EXPECT_TRUE(run.Require("OptionsView").activeSelf());
    EXPECT_FALSE(run.Require("MenuView").activeSelf());
    EXPECT_TRUE(run.Require("HighON").activeSelf());
    run.Tap("Low");
    EXPECT_EQ(run.prefs().GetInt("seting"), 4);
    EXPECT_TRUE(run.Require("LowON").activeSelf());
    EXPECT_FALSE(run.Require("HighON").activeSelf());
    run.Tap("TURO");
    run.RunFor(1.1);
    EXPECT_EQ(run.prefs().GetInt("NewLeng"), 4);
    EXPECT_TRUE(run.Require("TitleTUR").activeSelf());
    EXPECT_FALSE(run.Require("TitleENG").activeSelf());
    run.Require("Sensitivity").SendMessage("Medium");
    run.Require("Sensitivity").SendMessage("MediumB");
    EXPECT_EQ(run.prefs().GetInt("Sen"), 2);
    EXPECT_TRUE(run.Require("SenMediumON").activeSelf());
    run.Tap("OptionsBack");
    run.RunFor(1.1);
    EXPECT_TRUE(run.Require("MenuView").activeSelf());
    EXPECT_FALSE(run.Require("OptionsView").activeSelf());
    EXPECT_EQ(run.errors(), 0u);
}
