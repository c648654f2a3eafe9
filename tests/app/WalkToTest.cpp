// walk-to: the player walks through its FirstPersonController and CharacterController, frame by
// frame, so the physics sees a moving controller; the runner reports arrival, blocks and
// players that cannot walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "framework/player/FirstPersonController.h"
#include "game/register.h"
#include "support/Runner.h"
#include "support/World.h"

using apptest::Outcome;

namespace {

Outcome Walk(const std::string& script, runner::RunOptions o = {}) {
    return apptest::Play(script, o, apptest::Fixture("walk"));
}

// The position in a "... at (x, y, z)" message.
bool PositionIn(const std::string& text, const std::string& before, engine::Vec3& at) {
    size_t p = text.find(before);
    if (p == std::string::npos) return false;
    return std::sscanf(text.c_str() + p + before.size(), "(%f, %f, %f)", &at.x, &at.y, &at.z) == 3;
}

TEST(WalkTo, ThePlayerReachesAnOpenTargetThroughTheTriggersOnTheWay) {
    // The gate stands between start and target; the capsule rests 1.08 above the floor (half its
    // height plus the skin).
    Outcome r = Walk(
        "0.1 walk-to 8 0 0\n"
        "3.5 expect-near Player 8 1.08 0 0.12\n"
        "3.5 expect-log Player enters Gate\n"
        "3.5 expect-log Player leaves Gate\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    EXPECT_EQ(r.result.checks, 4);
    EXPECT_EQ(r.err, "");
}

TEST(WalkTo, ThePlayerMovesAtWalkSpeedWhileLaterLinesGoOn) {
    // 3 m/s from the frame of the line at 0.1 s: 1.2 m by the frame of the line at 0.5 s. The
    // walk toward the wall would be blocked; the second walk replaces it before that.
    Outcome r = Walk(
        "0.1 walk-to 0 0 10\n"
        "0.5 expect-near Player 0 1.08 1.2 0.03\n"
        "0.5 walk-to -3 0 1.2\n"
        "1 expect-near Player -1.5 1.08 1.2 0.03\n"
        "2.5 expect-near Player -3 1.08 1.2 0.11\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(WalkTo, AWalkIntoAWallIsBlockedWhereTheWallStopsIt) {
    // The walk is the last line: the run waits for it to end.
    Outcome r = Walk("0.1 walk-to 0 0 10\n");
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_EQ(r.err.rfind("s.play:1: walk-to 0 0 10: blocked at (", 0), 0u) << r.err;
    engine::Vec3 at;
    ASSERT_TRUE(PositionIn(r.err, "blocked at ", at)) << r.err;
    // The wall's face is at z 5.8; the capsule's radius (0.5) and skin keep it short of that.
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 1.08, 0.01);
    EXPECT_GT(at.z, 5.1f);
    EXPECT_LT(at.z, 5.3f);
    // It reaches the wall at about 1.85 s and is blocked a second later, not sooner; then the
    // run's grace.
    EXPECT_GT(r.result.endTime, 2.8 + runner::kScriptGrace);
    EXPECT_LT(r.result.endTime, 2.9 + runner::kScriptGrace);
}

struct Unable {
    const char* scene;
    const char* message;
};
void PrintTo(const Unable& c, std::ostream* os) {
    *os << c.scene;
}

class PlayersThatCannotWalk : public ::testing::TestWithParam<Unable> {};

TEST_P(PlayersThatCannotWalk, AreFailedWalksNamingWhatIsMissing) {
    const Unable& c = GetParam();
    runner::RunOptions o;
    o.scene = c.scene;
    Outcome r = Walk("0.2 expect-scene " + std::string(c.scene) + "\n0.5 walk-to 1 0 0\n", o);
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_EQ(r.err, std::string("s.play:2: walk-to 1 0 0: ") + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    WalkTo, PlayersThatCannotWalk,
    ::testing::Values(
        Unable{"NoController",
               "expected a CharacterController linked to the FirstPersonController of 'Player', "
               "got none"},
        Unable{"NoFirstPerson",
               "expected a FirstPersonController on the player 'Player', got none"},
        Unable{
            "Disabled",
            "expected the FirstPersonController of 'Player' to be enabled, got a disabled one"}));

TEST(WalkTo, ARunThatEndsMidWalkSaysWhereThePlayerGot) {
    // 3 m/s over the 25 frames from the line at 0.1 s to the end at 0.5 s.
    runner::RunOptions o;
    o.seconds = 0.5;
    Outcome r = Walk("0.1 walk-to 8 0 0\n", o);
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.err,
              "s.play:1: walk-to 8 0 0: still walking at (1.25, 1.08, 0.00) when the run ended at "
              "0.500 s (--seconds 0.5)\n");
}

TEST(WalkTo, AWalkEndsWhenASceneSwitchTakesThePlayerAway) {
    Outcome r = Walk(
        "0.1 walk-to 8 0 0\n0.3 call Switch GoTo NoController\n0.5 expect-scene NoController\n");
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.err,
              "s.play:1: walk-to 8 0 0: the player's FirstPersonController was destroyed before it "
              "arrived\n");
}

// The controller itself, as the runner drives it.
struct Walker : ::testing::Test {
    Walker() { game::RegisterGameClasses(); }

    static framework::FirstPersonController& MakePlayer(test::TestWorld& w, engine::Vec3 at) {
        auto& floor = w.Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.Add<engine::BoxCollider>().size = {40, 1, 40};
        auto& player = w.Create("Player");
        player.transform().SetPosition(at);
        player.Add<engine::CharacterController>();
        return player.Add<framework::FirstPersonController>();
    }
};

TEST_F(Walker, StandingStillTheControllerMovesNothingItself) {
    test::TestWorld w;
    auto& fpc = MakePlayer(w, {0, 3, 0});  // in the air: nothing pulls it down unless it walks
    w.Tick(30);
    EXPECT_FALSE(fpc.walking());
    EXPECT_EQ(fpc.transform().position(), (engine::Vec3{0, 3, 0}));
    EXPECT_EQ(fpc.velocity(), engine::Vec3{});
}

TEST_F(Walker, LongFramesNeverStepPastTheTarget) {
    // At 4 frames a second a step is 0.75 m, far more than the 0.1 m a walk may end within.
    test::TestWorld w(engine::Application::Options{{}, {}, 0.25});
    auto& fpc = MakePlayer(w, {0, 1.08f, 0});
    fpc.WalkTo({2, 0, 0});
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        w.Tick();
        xs.push_back(fpc.transform().position().x);
    }
    EXPECT_FALSE(fpc.walking());
    EXPECT_LE(fpc.HorizontalDistanceTo({2, 0, 0}),
              framework::FirstPersonController::kArriveDistance);
    EXPECT_EQ(fpc.velocity(), engine::Vec3{}) << "standing at the target";
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_LE(xs[i], 2.f + 1e-4f) << "frame " << i;
        if (i > 0) {
            EXPECT_GE(xs[i], xs[i - 1]) << "frame " << i;
        }
    }
}

TEST_F(Walker, OthersSeeTheWalkInItsVelocityAndItFallsOntoTheFloor) {
    test::TestWorld w;
    auto& fpc = MakePlayer(w, {0, 2, 0});
    fpc.walkSpeed = 1.5f;
    fpc.WalkTo({0, 0, -10});
    w.Tick(60);
    engine::Vec3 v = fpc.velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.z, -1.5f, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);  // on the floor by now
    EXPECT_TRUE(fpc.characterController->isGrounded);
    EXPECT_NEAR(fpc.transform().position().y, 1.08f, 0.01f);
    EXPECT_NEAR(fpc.transform().position().z, -1.5f, 0.03f);

    // Once the walk ends, the player's steps stop with it.
    fpc.StopWalking();
    w.Tick();
    EXPECT_EQ(fpc.velocity(), engine::Vec3{});
    EXPECT_NEAR(fpc.transform().position().z, -1.5f, 0.03f);
}

}  // namespace
