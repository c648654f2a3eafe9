#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"
#include "framework/controls/TouchControls.h"

using namespace fwtest;

namespace {
struct Controls {
    Rig r;
    GameObject& root = (r.w.Create("Panelroot"));
    TouchControls& c = (root.tag = "Panelroot", root.Add<TouchControls>());
    Controls() {
        c.moveArea = {0, 0, 400, 400};
        c.moveRadius = 100;
    }
};

struct MoveCase {
    const char* title;
    Vec2 land, drag;
    Vec2 move;
};
}  // namespace

class MovePad : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovePad, ProducesTheMoveAxesUntilTheFingerIsLifted) {
    const MoveCase& m = GetParam();
    Controls k;
    k.r.Touch(3, m.land, TouchPhase::Began);
    k.r.w.Tick();
    EXPECT_EQ(k.c.move(), Vec2{});  // just landed: no movement yet
    k.r.Touch(3, m.drag, TouchPhase::Moved);
    k.r.w.Tick();
    EXPECT_NEAR(k.c.moveX(), m.move.x, 1e-4);
    EXPECT_NEAR(k.c.moveY(), m.move.y, 1e-4);
    k.r.w.Tick();  // held still: the same
    EXPECT_NEAR(k.c.moveX(), m.move.x, 1e-4);
    k.r.Touch(3, m.drag, TouchPhase::Ended);
    k.r.w.Tick();
    EXPECT_EQ(k.c.move(), Vec2{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovePad,
    ::testing::Values(MoveCase{"Right", {200, 200}, {250, 200}, {0.5f, 0}},
                      MoveCase{"Forward", {200, 200}, {200, 300}, {0, 1}},
                      MoveCase{"BackLeft", {200, 200}, {170, 160}, {-0.3f, -0.4f}},
                      // Beyond the radius: full speed in that direction.
                      MoveCase{"Far", {100, 100}, {400, 500}, {0.6f, 0.8f}},
                      // Landing outside the pad moves nothing, wherever it goes.
                      MoveCase{"Outside", {600, 200}, {200, 200}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.title); });

struct KeyCase {
    const char* title;
    std::vector<KeyCode> keys;
    Vec2 move;
};
class MoveKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MoveKeys, DriveTheSameAxes) {
    Controls k;
    for (KeyCode key : GetParam().keys) k.r.Key(key, true);
    k.r.w.Tick();
    EXPECT_NEAR(k.c.moveX(), GetParam().move.x, 1e-4);
    EXPECT_NEAR(k.c.moveY(), GetParam().move.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveKeys,
    ::testing::Values(KeyCase{"W", {KeyCode::W}, {0, 1}},
                      KeyCase{"Left", {KeyCode::LeftArrow}, {-1, 0}},
                      KeyCase{"SD", {KeyCode::S, KeyCode::D}, {0.70710677f, -0.70710677f}},
                      KeyCase{"AD", {KeyCode::A, KeyCode::D}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(TouchButtons, InteractRunAndRecordByFingerAndKey) {
    Controls k;
    int recorded = 0;
    k.c.interactButton = {1000, 300, 100, 100};
    k.c.runButton = {40, 500, 100, 100};
    k.c.recordButton = {1000, 500, 100, 100};
    k.c.onRecord.AddListener([&] { ++recorded; });
    k.r.w.Tick();
    // A tap on interact presses the player's "Interact" in that frame only.
    k.r.Touch(1, {1050, 350}, TouchPhase::Began);
    k.r.w.Tick();
    EXPECT_TRUE(k.c.interactPressed());
    EXPECT_TRUE(k.r.events.ButtonDown("Interact"));
    k.r.w.Tick();
    EXPECT_FALSE(k.c.interactPressed());
    EXPECT_FALSE(k.r.events.ButtonDown("Interact"));
    // Run is held while the finger stays.
    k.r.Touch(2, {60, 520}, TouchPhase::Began);
    k.r.w.Tick(2);
    EXPECT_TRUE(k.c.running());
    k.r.Touch(2, {60, 520}, TouchPhase::Ended);
    k.r.w.Tick();
    EXPECT_FALSE(k.c.running());
    k.r.Key(KeyCode::LeftShift, true);
    k.r.Key(KeyCode::R, true);
    k.r.w.Tick();
    EXPECT_TRUE(k.c.running());
    EXPECT_TRUE(k.c.recordPressed());
    EXPECT_TRUE(k.r.events.ButtonDown("Record"));
    k.r.Key(KeyCode::E, true);
    k.r.w.Tick();
    EXPECT_TRUE(k.c.interactPressed());
    EXPECT_FALSE(k.c.recordPressed());
    EXPECT_EQ(recorded, 1);
}

TEST(TouchButtons, AHiddenRunControlDoesNotAnswer) {
    Controls k;
    GameObject& run = k.r.w.Create("PlayerRun");
    run.transform().SetParent(&k.root.transform());
    k.c.runObject = &run;
    k.c.runButton = {40, 500, 100, 100};
    run.SetActive(false);
    k.r.Touch(2, {60, 520}, TouchPhase::Began);
    k.r.Key(KeyCode::RightShift, true);
    k.r.w.Tick();
    EXPECT_FALSE(k.c.running());
    run.SetActive(true);
    k.r.w.Tick();
    EXPECT_TRUE(k.c.running());  // Shift still held
}

TEST(TouchButtons, AFingerOnAButtonDoesNotMoveOrLook) {
    Controls k;
    k.c.interactButton = {100, 100, 100, 100};  // on top of the move pad
    k.r.Touch(1, {150, 150}, TouchPhase::Began);
    k.r.w.Tick();
    k.r.Touch(1, {190, 190}, TouchPhase::Moved);
    k.r.w.Tick();
    EXPECT_EQ(k.c.move(), Vec2{});
    EXPECT_FALSE(k.c.looking());
}
