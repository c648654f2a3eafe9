// The float curves the player's noise is shaped with, evaluated and read from scenes.
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "game/monsters/sensors/PlayerAudioSensorDataProvider.h"
#include "support/Game.h"
#include "support/World.h"

using engine::AnimationCurve;
using engine::CurveInterpolation;

// These tests check the float curve's evaluation directly and then its reading from scene text.
// The first two tests build curves in code and pin down the values between, on and outside the
// keys. The scene tests splice JSON fields into a one-object scene, build it and compare the
// component's curves with ones made in code, so they rely on curve equality. The last test expects
// the build to throw, with a message that names the field and the fault.
TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsTheEndValues) {
    const AnimationCurve falloff = AnimationCurve::Linear(0, 1, 10, 0);
    // The keys are {time, value}, and plain segments are straight: t = 2 lies halfway from (1, 2)
    // to (3, 0), which gives 1.
    const AnimationCurve peak({{0, 0}, {1, 2}, {3, 0}});
    // The ease has flat ends, so its value is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, where a straight line would give 0.25.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Smooth inner keys take the slope of their neighbours (here 2 at t = 1).
    const AnimationCurve bend({{0, 0}, {1, 1}, {2, 4}}, CurveInterpolation::Smooth);
    // Two keys at one time make a step; the later key wins from that time on.
    const AnimationCurve step({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        float t;
        float expected;
    };
    // The two bend values also fix the slope of its end keys at zero. At t = 0.5 the cubic gives
    // half of 1, less an eighth of the inner slope 2, so 0.25; at t = 1.5 it gives 0.5 + 0.25 + 2
    // = 2.75. Straight segments would give 0.5 and 2.5.
    const Case cases[] = {
        {"before the first key", falloff, -5, 1},
        {"at the first key", falloff, 0, 1},
        {"a quarter of the way", falloff, 2.5f, 0.75f},
        {"at the last key", falloff, 10, 0},
        {"beyond the last key", falloff, 40, 0},
        {"first segment", peak, 0.5f, 1},
        {"second segment", peak, 2, 1},
        {"ease, halfway", ease, 0.5f, 0.5f},
        {"ease, a quarter", ease, 0.25f, 0.15625f},
        {"smooth with a sloped inner key", bend, 0.5f, 0.25f},
        {"smooth, past the inner key", bend, 1.5f, 2.75f},
        {"step, before", step, 0.5f, 0},
        {"step, at", step, 1, 5},
        {"step, after", step, 1.5f, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeysStayInTimeOrderAndAnEmptyCurveIsZero) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(3), 0);
    c.AddKey(10, 0);
    // A lone key sets the value on both sides of it, so neither query needs a segment to
    // interpolate in.
    EXPECT_EQ(c.Evaluate(-1), 0);
    EXPECT_EQ(c.Evaluate(99), 0);
    c.AddKey(0, 1);  // added after, but earlier in time
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c, AnimationCurve::Linear(0, 1, 10, 0));
    EXPECT_NEAR(c.Evaluate(5), 0.5f, 1e-6f);
}

namespace {
struct CurveScenes : ::testing::Test {
    void SetUp() override { sensortest::RegisterClasses(); }
    test::TestWorld w;

    // The text of fields goes straight after the "type" entry, so it must begin with a comma, or
    // be empty to leave the component with its defaults.
    std::unique_ptr<engine::BuiltScene> Build(const std::string& fields) {
        std::string text = R"({"objects":[{"name":"Player","components":[
            {"type":"Sensors.PlayerAudioSensorDataProvider")" +
                           fields + "}]}]}";
        return engine::BuildSceneFromText(text, "Curves.json", "Curves",
                                          w.app().Get<engine::AssetDatabase>(),
                                          w.app().Get<engine::Project>());
    }
};
}  // namespace

TEST_F(CurveScenes, ScenesWriteCurvesAsKeyListsOrRecords) {
    // One key list may mix [time, value] pairs with {"time", "value"} records. The record form of
    // a whole curve is what allows the interpolation to be named.
    auto scene = Build(R"(, "falloff": [[20, 0], [0, 1], {"time": 10, "value": 0.25}],
                          "runVolumeBySpeed": {"keys": [[0, 0], [4, 8]], "interpolation": "smooth"})");
    auto* p = scene->objects.at(0)->GetComponent<Sensors::PlayerAudioSensorDataProvider>();
    ASSERT_TRUE(p);
    // Written out of order, read in time order.
    EXPECT_EQ(p->falloff, AnimationCurve({{0, 1}, {10, 0.25f}, {20, 0}}));
    // Two smooth keys have no neighbours to slope towards, so the result equals an ease from (0,
    // 0) to (4, 8).
    EXPECT_EQ(p->runVolumeBySpeed, AnimationCurve::EaseInOut(0, 0, 4, 8));
}

TEST_F(CurveScenes, FieldsLeftOutKeepTheStraightLineDefaults) {
    auto scene = Build("");
    auto* p = scene->objects.at(0)->GetComponent<Sensors::PlayerAudioSensorDataProvider>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->falloff, AnimationCurve::Linear(0, 1, 10, 0));
    EXPECT_EQ(p->runVolumeBySpeed, AnimationCurve::Linear(0, 0, 5, 10));
}

TEST_F(CurveScenes, MalformedCurvesAreSceneErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* mentions;
    };
    // Each entry breaks the format in a different way, from the curve as a whole down to a single
    // key, and lists a fragment the message must contain.
    const Case cases[] = {
        {R"(, "falloff": 3)", "expected a curve"},
        {R"(, "falloff": [[0, 1, 2]])", "[time, value]"},
        {R"(, "falloff": [["near", 1]])", "expected a number"},
        {R"(, "falloff": {"points": []})", "unknown key \"points\""},
        {R"(, "falloff": {"interpolation": "linear"})", "needs \"keys\""},
        {R"(, "falloff": {"keys": [], "interpolation": "bumpy"})", "unknown value \"bumpy\""},
        {R"(, "falloff": [{"time": 1}])", "needs \"time\" and \"value\""},
    };
    for (const Case& c : cases) {
        try {
            Build(c.fields);
            ADD_FAILURE() << "accepted: " << c.fields;
        } catch (const engine::SceneError& e) {
            std::string msg = e.what();
            // The quote is left open after the name on purpose of matching: the message may
            // continue with more text there and still pass.
            EXPECT_NE(msg.find("field 'falloff"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
}
