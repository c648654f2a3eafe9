/*
 * Checks how touch and mouse input turn the player's view, when that turning is blocked, and how
 * pitch limits, camera shake and camera followers behave. Each test builds its own Rig, sets
 * sensitivities or flags on it, feeds input and ticks the world, then reads yaw from the body and
 * pitch from the camera. Touch tests go through Swipe, which spends three frames on one finger.
 * Shake tests also read the world's clock, trace and log.
 */
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "framework/controls/TouchControls.h"

using namespace fwtest;

namespace {
// A finger landing at `from` in the look area and moved to `to` in the next frame.
void Swipe(Rig& r, Vec2 from, Vec2 to) {
    // The same finger id runs through all three phases, with a tick after each so that every phase
    // gets a frame of its own. Ending at `to` adds no further movement, and lifting the finger
    // lets a test swipe again on the same rig.
    r.Touch(1, from, TouchPhase::Began);
    r.w.Tick();
    r.Touch(1, to, TouchPhase::Moved);
    r.w.Tick();
    r.Touch(1, to, TouchPhase::Ended);
    r.w.Tick();
}

struct LookCase {
    const char* title;
    float horizontal, vertical;  // the stored sensitivities
    Vec2 swipe;                  // pixels
    // Positive pitch looks down, so a swipe with negative y gives a positive pitch.
    float yaw, pitch;            // degrees after the swipe
};
}  // namespace

class TouchLookTurns : public ::testing::TestWithParam<LookCase> {};

TEST_P(TouchLookTurns, TheBodyAndTheCameraAtTheStoredSensitivity) {
    const LookCase& c = GetParam();
    Rig r;
    r.look.horizontalSensitivity = c.horizontal;
    r.look.verticalSensitivity = c.vertical;
    Swipe(r, {900, 300}, Vec2{900, 300} + c.swipe);
    EXPECT_NEAR(r.yaw(), c.yaw, 1e-3);
    EXPECT_NEAR(r.camera.pitch(), c.pitch, 1e-3);
    // The camera pitches on its own; the body stays upright.
    EXPECT_NEAR(Rig::Signed(r.eye.transform().localEulerAngles().x), c.pitch, 1e-3);
    EXPECT_NEAR(Rig::Signed(r.player.transform().eulerAngles().x), 0, 1e-3);
}

// The turn is pixels times sensitivity, with y negated: LeftAndUp gives -20 * 0.5 = -10 yaw and
// -(40 * 0.25) = -10 pitch. The clamped cases ask for 200 degrees either way and must stop at 80.
INSTANTIATE_TEST_SUITE_P(Cases, TouchLookTurns,
                         ::testing::Values(LookCase{"Right", 0.5f, 0.25f, {40, 0}, 20, 0},
                                           LookCase{"LeftAndUp", 0.5f, 0.25f, {-20, 40}, -10, -10},
                                           LookCase{"Down", 0.43f, 0.33f, {0, -30}, 0, 9.9f},
                                           LookCase{
                                               "HighSensitivity", 0.63f, 0.43f, {100, 0}, 63, 0},
                                           LookCase{"ClampedDown", 1, 1, {0, -200}, 0, 80},
                                           LookCase{"ClampedUp", 1, 1, {0, 200}, 0, -80}),
                         [](const auto& info) { return std::string(info.param.title); });

// With the on-screen controls under "Panelroot", the finger that looks is theirs: one on their
// look area turns the view, one on a button over it or on the move pad does not, whatever the
// look control's own area says.
struct PanelCase {
    const char* title;
    Vec2 from, swipe;
    float yaw, pitch;
};
class PanelLook : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelLook, OnlyTheControlsLookAreaTurnsTheView) {
    const PanelCase& c = GetParam();
    Rig r;
    GameObject& panel = r.w.Create("Panelroot");
    panel.tag = "Panelroot";
    TouchControls& controls = panel.Add<TouchControls>();
    controls.lookArea = {640, 0, 640, 720};
    // The button lies inside the look area, and the case that starts at (1180, 360) lands in its
    // middle, so the button has to win over the area beneath it.
    controls.interactButton = {1120, 300, 120, 120};
    r.look.lookArea = {0, 0, 1, 1};  // would take any finger by itself
    r.look.horizontalSensitivity = 0.5f;
    r.look.verticalSensitivity = 0.25f;
    Swipe(r, c.from, c.from + c.swipe);
    // The test never sets this link; the look control must have found the controls by the end of
    // the swipe.
    EXPECT_EQ(r.look.controls.get(), &controls);
    EXPECT_NEAR(r.yaw(), c.yaw, 1e-3);
    EXPECT_NEAR(r.camera.pitch(), c.pitch, 1e-3);
    // Switched off, the controls take their fingers with them.
    controls.SetEnabled(false);
    // If this second swipe still counted, the LookArea case would reach 60 instead of staying at
    // 30.
    Swipe(r, c.from, c.from + c.swipe);
    EXPECT_NEAR(r.yaw(), c.yaw, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelLook,
    ::testing::Values(PanelCase{"LookArea", {900, 300}, {60, -40}, 30, 10},
                      PanelCase{"InteractButtonOverTheLookArea", {1180, 360}, {60, -40}, 0, 0},
                      PanelCase{"MovePad", {200, 200}, {60, -40}, 0, 0}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(CameraLook, TheMouseAxesTurnTheViewAtTheSameSensitivity) {
    Rig r;
    r.look.horizontalSensitivity = 0.5f;
    r.look.verticalSensitivity = 0.25f;
    r.Axis("Mouse X", 6);
    r.Axis("Mouse Y", -8);
    r.w.Tick(2);  // the axes hold their value until set back
    r.Axis("Mouse X", 0);
    r.Axis("Mouse Y", 0);
    r.w.Tick(2);
    // Two frames of 6 * 0.5 make 6 degrees of yaw, and two of 8 * 0.25 make 4 of pitch. The two
    // frames at zero must add nothing.
    EXPECT_NEAR(r.yaw(), 6, 1e-3);
    EXPECT_NEAR(r.camera.pitch(), 4, 1e-3);
}

struct FrozenCase {
    const char* title;
    bool cameraFlag, inputFlag, dead;
};
class FrozenLook : public ::testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenLook, EitherFlagOrDeathStopsTheView) {
    Rig r;
    r.camera.allowLookInput = GetParam().cameraFlag;
    r.input.allowLookInput = GetParam().inputFlag;
    // Both flags are true in this case, so death alone has to stop the view.
    if (GetParam().dead) r.player.Add<DamageHandler>().Damage(1);
    Swipe(r, {900, 300}, {960, 360});
    EXPECT_NEAR(r.yaw(), 0, 1e-4);
    EXPECT_NEAR(r.camera.pitch(), 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Flags, FrozenLook,
                         ::testing::Values(FrozenCase{"Camera", false, true, false},
                                           FrozenCase{"PlayerInput", true, false, false},
                                           FrozenCase{"Dead", true, true, true}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(CameraPitch, ANarrowedLimitPullsTheViewBackAtOnce) {
    Rig r;
    r.look.verticalSensitivity = 1;
    Swipe(r, {900, 300}, {900, 240});
    ASSERT_NEAR(r.camera.pitch(), 60, 1e-3);
    r.camera.SetPitchDownLimit(20);
    // One tick without any touch is enough for the new limit to apply to a pitch already beyond
    // it.
    r.w.Tick();
    EXPECT_NEAR(r.camera.pitch(), 20, 1e-3);
}

TEST(CameraShake, FadesToNothingOverItsDuration) {
    Rig r;
    r.w.Tick();
    r.camera.Shake(2, 10, 0.5f);
    const double start = r.w.time();
    EXPECT_FLOAT_EQ(r.camera.shakeAmplitude(), 2);
    r.w.RunFor(0.25);
    // The fade is linear, and the expected value uses the time that really passed: exactly 0.25 of
    // 0.5 seconds would leave 2 * (1 - 0.5) = 1.
    const float half = 2 * static_cast<float>(1 - (r.w.time() - start) / 0.5);
    EXPECT_NEAR(r.camera.shakeAmplitude(), half, 1e-4);
    EXPECT_GT(r.camera.shakeAmplitude(), 0.5f);
    // This brings the total to about 0.55 seconds, past the duration, so the amplitude must be
    // exactly zero.
    r.w.RunFor(0.3);
    EXPECT_EQ(r.camera.shakeAmplitude(), 0);
    // Nothing of it is left in the view.
    EXPECT_NEAR(Rig::Signed(r.eye.transform().localEulerAngles().x), 0, 1e-4);
    EXPECT_NEAR(Rig::Signed(r.eye.transform().localEulerAngles().y), 0, 1e-4);
    ASSERT_EQ(r.w.trace().OfKind("camera-shake").size(), 1u);
    EXPECT_EQ(r.w.trace().OfKind("camera-shake")[0].subject, "Player/PlayerCamera");
    EXPECT_EQ(r.w.trace().OfKind("camera-shake")[0].detail, "amplitude 2 speed 10 duration 0.5");
}

TEST(CameraShake, MovesTheViewWhileItRunsAndRefusesNegativeValues) {
    Rig r;
    r.w.Tick();
    r.camera.Shake(3, 7, 1);
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        r.w.Tick();
        // No look input is given, so the pitch seen here comes from the shake alone, and its peak
        // must stay within the amplitude of 3.
        most = std::max(most, std::abs(Rig::Signed(r.eye.transform().localEulerAngles().x)));
    }
    EXPECT_GT(most, 0.5f);
    EXPECT_LE(most, 3.001f);
    r.camera.Shake(-1, 7, 1);
    // The refused call logs one error and adds no trace entry, leaving only that of the first
    // shake.
    EXPECT_EQ(r.w.log().ErrorCount(), 1u);
    EXPECT_EQ(r.w.trace().OfKind("camera-shake").size(), 1u);
}

TEST(CameraFollowers, TakeThePitchAndBobAboutTheirOwnPlaces) {
    Rig r;
    GameObject& items = r.w.Create("ItemCamera");
    items.transform().SetParent(&r.player.transform());
    items.transform().SetLocalPosition({0, 0.7f, 0.2f});
    r.camera.followers = {&items};
    r.camera.Awake();  // takes up the followers
    r.look.verticalSensitivity = 1;
    Swipe(r, {900, 300}, {900, 280});
    ASSERT_NEAR(r.camera.pitch(), 20, 1e-3);
    EXPECT_NEAR(Rig::Signed(items.transform().localEulerAngles().x), 20, 1e-3);
    // The follower turns by the camera's pitch but keeps its own local offset while the player
    // stands still.
    EXPECT_NEAR(items.transform().localPosition().z, 0.2f, 1e-5);
    EXPECT_NEAR(items.transform().localPosition().y, 0.7f, 1e-5);
}
