/*
 * Checks two unrelated parts: the trace that camera filters leave when they go on or off, and the
 * look vector that a touch produces. The filter tests compare the whole list of switches in order,
 * once for an object built in code and once for a scene loaded from JSON. The touch tests queue
 * input events and run a frame after each, since the look vector describes the movement of one
 * frame and has to be read before the next tick.
 */
#include <gtest/gtest.h>

#include "framework/effects/CameraEffect.h"
#include "framework/look/TouchLook.h"
#include "support/Framework.h"
#include "support/World.h"

using namespace engine;

namespace {
class CameraEffects : public ::testing::TestWithParam<const char*> {};

// Keeps the order of the trace and joins the object's path with its new state, as in
// "Player/PlayerCamera off".
std::vector<std::string> FilterSwitches(const TraceSink& t) {
    std::vector<std::string> out;
    for (auto& e : t.OfKind("filter")) out.push_back(e.subject + " " + e.detail);
    return out;
}
}  // namespace

TEST_P(CameraEffects, ShowTheirSwitchesInTheTrace) {
    test::TestWorld w = test::FrameworkWorld();
    auto& rig = w.Create("Player");
    auto& cam = w.Create("PlayerCamera");
    // Done before the effect is added, so that its very first entry already carries the full path.
    cam.transform().SetParent(&rig.transform());
    // Made from its class name and handled through the shared base, so one test body serves every
    // filter in the list below. Adding it counts as the first "on".
    auto& effect = test::AddByName<framework::CameraEffect>(cam, GetParam());
    effect.SetEnabled(false);
    effect.SetEnabled(false);  // no change, nothing to report
    effect.SetEnabled(true);
    w.Tick();
    // The effect itself stays enabled; the loss of its active parent alone must be reported as
    // "off".
    rig.SetActive(false);  // switched off with the player
    EXPECT_EQ(FilterSwitches(w.trace()),
              (std::vector<std::string>{"Player/PlayerCamera on", "Player/PlayerCamera off",
                                        "Player/PlayerCamera on", "Player/PlayerCamera off"}));
}

INSTANTIATE_TEST_SUITE_P(Registered, CameraEffects,
                         ::testing::Values("BloomOptimized", "Blur", "ColorGlowFilter",
                                           "NightVisionFilter", "NoiseFilter", "VideoTapeFilter"));

TEST(CameraEffects, OneSwitchedOffInTheSceneReportsNothingUntilSwitchedOn) {
    // The scene names its components by type, so the classes have to be registered before it is
    // loaded.
    test::RegisterFrameworkClasses();
    test::ContentFolder content(test::Scenes{{"Level", R"({ "objects": [
        { "id": "cam", "name": "PlayerCamera", "components": [
            { "type": "Camera" },
            { "type": "VideoTapeFilter", "enabled": false, "intensity": 0.4 },
            { "type": "ColorGlowFilter", "glowColor": [1, 0.5, 0.5, 1] } ] } ] })"}});
    Application::Options o;
    o.contentDir = content.dir();
    Application app(o);
    ASSERT_TRUE(app.Boot("Level"));
    app.RunFrames(2);
    // Only the glow, which the scene has on.
    EXPECT_EQ(FilterSwitches(app.trace()), std::vector<std::string>{"PlayerCamera on"});
}

namespace {
// A finger down at `from`, moved to `to` in the next frame, lifted in the one after.
void Swipe(test::TestWorld& w, int id, Vec2 from, Vec2 to) {
    InputEvent e{InputEvent::Kind::Touch};
    e.touchId = id;
    e.position = from;
    e.phase = TouchPhase::Began;
    // Each phase gets a frame of its own, so that the move is seen as a change from the position
    // of the frame before.
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
    e.position = to;
    e.phase = TouchPhase::Moved;
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
}
// Ends the touch that Swipe leaves down. The id has to be the same one, or the lift would belong
// to another finger.
void Lift(test::TestWorld& w, int id, Vec2 at) {
    InputEvent e{InputEvent::Kind::Touch};
    e.touchId = id;
    e.position = at;
    e.phase = TouchPhase::Ended;
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
}
}  // namespace

TEST(TouchLook, AFingerInTheLookAreaTurnsByItsMovementTimesTheSensitivities) {
    test::TestWorld w = test::FrameworkWorld();
    Screen::SetSize(1280, 720);
    auto& look = w.Create("Player").Add<framework::TouchLook>();
    look.horizontalSensitivity = 0.5f;
    look.verticalSensitivity = 0.25f;
    // The finger moves by (40, -40), which gives 40 * 0.5 = 20 across and -40 * 0.25 = -10 down
    // the screen's axis.
    Swipe(w, 1, {1000, 300}, {1040, 260});
    EXPECT_FLOAT_EQ(look.lookVector.x, 20);
    EXPECT_FLOAT_EQ(look.lookVector.y, -10);
    // Held still: no turning.
    w.Tick();
    // The vector does not add up over frames: without new movement it falls back to 0 although the
    // finger is still down.
    EXPECT_FLOAT_EQ(look.lookVector.x, 0);
    EXPECT_FLOAT_EQ(look.lookVector.y, 0);
    Lift(w, 1, {1040, 260});
    EXPECT_FLOAT_EQ(look.lookVector.x, 0);
}

TEST(TouchLook, AFingerOnTheMovePadDoesNotLookEvenWhenItSlidesIntoTheArea) {
    test::TestWorld w = test::FrameworkWorld();
    Screen::SetSize(1280, 720);
    auto& look = w.Create("Player").Add<framework::TouchLook>();
    // Starts at x = 200 and ends at x = 900. Where the finger came down decides what it does, not
    // where it is now.
    Swipe(w, 2, {200, 300}, {900, 300});
    EXPECT_FLOAT_EQ(look.lookVector.x, 0);
    EXPECT_FLOAT_EQ(look.lookVector.y, 0);
}
