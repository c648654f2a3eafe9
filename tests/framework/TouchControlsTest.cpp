/*
 * Feeds touches and keys to the on-screen controls and checks the movement, buttons and look state
 * they report, then what follows from them: the player's walking and the camera's head bob. Events
 * wait in the input queue until the next Tick, so a test queues, ticks and only then looks. A key
 * or finger stays down over later frames until its release is queued, and several tests rely on
 * that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"
#include "framework/controls/TouchControls.h"

using namespace fwtest;

namespace {
struct Controls {
    Rig r;
    GameObject& root = (r.w.Create("Panelroot"));
    // The comma expression sets the tag before the component is added, so the tag is already there
    // when the controls come to life.
    TouchControls& c = (root.tag = "Panelroot", root.Add<TouchControls>());
    Controls() {
        c.moveArea = {0, 0, 400, 400};
        // Dragging by this many pixels gives full speed, so 50 pixels give 0.5.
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

// The landing point becomes the centre of the stick, and movement is the drag from there divided
// by moveRadius. BackLeft goes from (200, 200) to (170, 160), a drag of (-30, -40), which gives
// (-0.3, -0.4).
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

// In Far the drag is (300, 400), 500 long. Past the radius it is divided by its own length
// instead, giving (0.6, 0.8). The finger may leave the pad, since only its landing point has to be
// inside.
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

// Diagonals are scaled to length 1 so that they are no faster: S and D give (1, -1), then about
// (0.707, -0.707). A and D cancel out, and that zero vector must stay zero.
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
    // The finger is still on the button here; resting on it does not press again.
    k.r.w.Tick();
    EXPECT_FALSE(k.c.interactPressed());
    EXPECT_FALSE(k.r.events.ButtonDown("Interact"));
    // Run is held while the finger stays.
    k.r.Touch(2, {60, 520}, TouchPhase::Began);
    // Two frames, because running is a held state, unlike the one-frame press of interact.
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
    // R is held through two frames but counts as one press, so the listener is called once.
    EXPECT_EQ(recorded, 1);
}

TEST(TouchButtons, AHiddenRunControlDoesNotAnswer) {
    Controls k;
    GameObject& run = k.r.w.Create("PlayerRun");
    run.transform().SetParent(&k.root.transform());
    k.c.runObject = &run;
    k.c.runButton = {40, 500, 100, 100};
    // Hiding the object must silence both ways of running, so a finger and a key are tried
    // together.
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
    // On the pad this drag of 40 pixels each way would give (0.4, 0.4). The finger belongs to the
    // button it landed on, so it drives neither movement nor look.
    k.r.Touch(1, {190, 190}, TouchPhase::Moved);
    k.r.w.Tick();
    EXPECT_EQ(k.c.move(), Vec2{});
    EXPECT_FALSE(k.c.looking());
}

namespace {
struct WalkCase {
    const char* title;
    std::vector<KeyCode> keys;
    float yaw;          // the body's facing, degrees
    bool gameplay;      // the player's input component allows gameplay input
    Vec3 displacement;  // after one second, horizontal
    bool dead = false;
};
}  // namespace

class MoveControlsWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MoveControlsWalk, ThePlayerAlongItsFacingAtWalkOrRunSpeed) {
    const WalkCase& c = GetParam();
    Controls k;
    GameObject& floor = k.r.w.Create("Floor");
    // The floor is 1 thick and centred at -0.5, which puts its top at height 0.
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {40, 1, 40};
    auto& cc = k.r.player.Add<CharacterController>();
    cc.height = 1.8f;
    cc.radius = 0.4f;
    auto& fpc = k.r.player.Add<FirstPersonController>();
    fpc.walkSpeed = 2;
    fpc.runSpeed = 4;
    // A yaw of 90 turns +z into +x, so W then moves the body along x.
    k.r.player.transform().SetRotation(Quat::Euler(0, c.yaw, 0));
    k.r.input.allowGameplayInput = c.gameplay;
    // One point of damage is enough to kill. The other cases have no damage handler, so walking
    // must work without one.
    if (c.dead) k.r.player.Add<DamageHandler>().Damage(1);
    k.r.w.RunFor(0.5);  // settle on the floor
    // Taken after the body has settled, so that the drop does not enter the measurement.
    const Vec3 from = k.r.player.transform().position();
    for (KeyCode key : c.keys) k.r.Key(key, true);
    // Over one second the distance equals the speed. The tolerance of 0.1 covers a frame gained or
    // lost at either end: at speed 4 one frame is about 0.07.
    k.r.w.RunFor(1);
    for (KeyCode key : c.keys) k.r.Key(key, false);
    k.r.w.Tick(2);
    const Vec3 moved = k.r.player.transform().position() - from;
    EXPECT_NEAR(moved.x, c.displacement.x, 0.1f);
    EXPECT_NEAR(moved.z, c.displacement.z, 0.1f);
    EXPECT_FALSE(fpc.moving());
    EXPECT_NEAR(fpc.velocity().magnitude(), 0, 1e-4);  // stopped with the keys
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveControlsWalk,
    ::testing::Values(WalkCase{"Forward", {KeyCode::W}, 0, true, {0, 0, 2}},
                      WalkCase{"TurnedRight", {KeyCode::W}, 90, true, {2, 0, 0}},
                      WalkCase{"StrafeLeft", {KeyCode::A}, 0, true, {-2, 0, 0}},
                      WalkCase{"Running", {KeyCode::W, KeyCode::LeftShift}, 0, true, {0, 0, 4}},
                      WalkCase{"GameplayOff", {KeyCode::W}, 0, false, {0, 0, 0}},
                      WalkCase{"Dead", {KeyCode::W}, 0, true, {0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.title); });

namespace {
struct BobCase {
    const char* title;
    bool walking;
    float maxInputVelocity;  // cm/s
    float peak;              // of the bob, in head-bob amounts
};
}  // namespace

class HeadBob : public ::testing::TestWithParam<BobCase> {};

// The bob scales with the speed divided by headBobMaxInputVelocity, held at 1. Walking at 200 cm/s
// gives 200 / 400 = 0.5, while a maximum of 100 is exceeded and gives 1.
TEST_P(HeadBob, GrowsWithWalkingSpeedUpToItsMaximumInputVelocity) {
    const BobCase& c = GetParam();
    Controls k;
    GameObject& floor = k.r.w.Create("Floor");
    floor.transform().SetLocalPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {40, 1, 40};
    k.r.player.Add<CharacterController>().height = 1.8f;
    k.r.player.Add<FirstPersonController>().walkSpeed = 2;  // 200 cm/s
    k.r.camera.headBobAmount = 0.05f;
    k.r.camera.headBobMaxInputVelocity = c.maxInputVelocity;
    k.r.w.RunFor(0.5);
    if (c.walking) k.r.Key(KeyCode::W, true);
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        k.r.w.Tick();
        // The camera rests 0.7 above the body, so this is the size of the bob up or down. The peak
        // is sampled once a frame and may miss the very top, hence the tolerance below.
        peak = std::max(peak, std::abs(k.r.eye.transform().localPosition().y - 0.7f));
    }
    EXPECT_NEAR(peak / 0.05f, c.peak, 0.02f);
    k.r.Key(KeyCode::W, false);
    k.r.w.Tick(2);
    EXPECT_NEAR(k.r.eye.transform().localPosition().y, 0.7f, 1e-5);  // back at rest
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadBob,
                         ::testing::Values(BobCase{"Standing", false, 100, 0},
                                           BobCase{"FullAt100", true, 100, 1},
                                           BobCase{"HalfAt400", true, 400, 0.5f}),
                         [](const auto& info) { return std::string(info.param.title); });

// The frame step polls the controls it was told about as they were enabled, so every way of
// switching them off must take them out, and switching them on again must bring them back.
struct SwitchCase {
    const char* title;
    void (*off)(Controls&);
    void (*on)(Controls&);  // null: gone for good
};
class ControlsSwitched : public ::testing::TestWithParam<SwitchCase> {};

// W is held down throughout and never queued again, so a change in movement can come only from
// switching the controls.
TEST_P(ControlsSwitched, AreReadOnlyWhileEnabled) {
    Controls k;
    // Other controls in the same run keep answering throughout.
    GameObject& other = k.r.w.Create("Other");
    TouchControls& spare = other.Add<TouchControls>();
    k.r.Key(KeyCode::W, true);
    k.r.w.Tick();
    ASSERT_NEAR(k.c.moveY(), 1, 1e-4);
    GetParam().off(k);
    // These frames run after the switch-off; a destroyed component still on the polling list would
    // be used here.
    k.r.w.Tick();
    k.r.w.Tick();
    EXPECT_NEAR(spare.moveY(), 1, 1e-4);
    // Must come before the next check: once destroyed, k.c refers to an object that is gone.
    if (!GetParam().on) return;     // destroyed: the frames above ran without it
    EXPECT_EQ(k.c.move(), Vec2{});  // switched off: cleared and no longer read
    GetParam().on(k);
    k.r.w.Tick();
    EXPECT_NEAR(k.c.moveY(), 1, 1e-4);
}

// Both levels are covered, the component and the object that holds it, each switched off or
// destroyed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsSwitched,
    ::testing::Values(
        SwitchCase{"Disabled", [](Controls& k) { k.c.SetEnabled(false); },
                   [](Controls& k) { k.c.SetEnabled(true); }},
        SwitchCase{"ObjectHidden", [](Controls& k) { k.root.SetActive(false); },
                   [](Controls& k) { k.root.SetActive(true); }},
        SwitchCase{"Destroyed", [](Controls& k) { k.r.w.world().Destroy(k.c); }, nullptr},
        SwitchCase{"ObjectDestroyed", [](Controls& k) { k.r.w.world().Destroy(k.root); }, nullptr}),
    [](const auto& info) { return std::string(info.param.title); });
