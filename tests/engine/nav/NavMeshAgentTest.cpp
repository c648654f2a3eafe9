/*
 * Drives nav mesh agents over small built floors and checks where they go, how fast, and what they
 * report on the way. A test usually makes a Room, sets a destination and runs frames, then
 * compares the transform with the agent's own path, velocity and simulated position. The mesh
 * comes from the floors and walls present when Build is called, so these are placed first.
 * Expected numbers rest on a speed of 3.5 m/s and an acceleration of 8 m/s², and on a mesh that
 * ends about an agent radius inside each edge.
 */
#include <gtest/gtest.h>

#include "support/Scenes.h"

using namespace engine;
using navtest::Flat;

namespace {

// An open 20 x 20 floor with an agent on it.
struct Room {
    test::TestWorld w;
    NavMeshAgent* agent = nullptr;
    // The agent is created before the mesh exists and finds its place on it once Build has run.
    // The optional wall fills x from -0.5 to 0.5 and z from -10 to 4, which leaves a way round
    // only beyond z = 4.
    explicit Room(Vec3 start = {-5, 0, 0}, bool wall = false) {
        navtest::Floor(w, -10, 10, -10, 10);
        if (wall) navtest::Wall(w, -0.5f, 0.5f, -10, 4);
        agent = &navtest::Agent(w, start);
        EXPECT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    }
    Vec3 pos() const { return agent->transform().position(); }
};

}  // namespace

TEST(NavMeshAgent, ReachesDestinationAndStopsAtStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    const Case cases[] = {{0, true}, {0, false}, {1.5f, true}, {1.5f, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        Room r;
        NavMeshAgent& a = *r.agent;
        a.stoppingDistance = c.stoppingDistance;
        a.autoBraking = c.autoBraking;
        ASSERT_TRUE(a.isOnNavMesh());
        Vec3 goal{5, 0, 3};
        ASSERT_TRUE(a.SetDestination(goal));
        // Paths are ready at once.
        EXPECT_FALSE(a.pathPending());
        EXPECT_TRUE(a.hasPath());
        EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line from (-5, 0) to (5, 3) is about 10.4 m, and nothing stands in its way.
        EXPECT_NEAR(a.remainingDistance(), Flat({-5, 0, 0}, goal), 0.05f);
        // 10.4 m at 3.5 m/s takes about 3 s, so 6 s leaves ample time for speeding up and braking.
        r.w.RunFor(6);
        EXPECT_LE(a.remainingDistance(), c.stoppingDistance + 0.05f);
        // Catches an agent that runs on past its stopping distance: with 1.5 it must end with 1.4
        // to 1.55 m left.
        EXPECT_GE(a.remainingDistance(), c.stoppingDistance - 0.1f);
        EXPECT_NEAR(Flat(r.pos(), goal), c.stoppingDistance, 0.1f);
        EXPECT_LT(a.velocity().magnitude(), 0.01f);
        // It stays put.
        Vec3 before = r.pos();
        r.w.RunFor(0.5);
        EXPECT_LT(Flat(before, r.pos()), 1e-4f);
    }
}

TEST(NavMeshAgent, AcceleratesToSpeedAndBrakesOnlyWithAutoBraking) {
    for (bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "auto braking" : "no braking");
        Room r;
        NavMeshAgent& a = *r.agent;
        a.autoBraking = braking;
        a.SetDestination({5, 0, 0});
        const float dt = 1.f / 60;
        r.w.Tick();
        // After one frame from rest the speed is one step of acceleration: 8 / 60, about 0.13 m/s.
        EXPECT_NEAR(a.velocity().magnitude(), a.acceleration * dt, 1e-3f);
        float top = 0, nearEnd = -1;
        Vec3 last = r.pos();
        for (int i = 0; i < 360; ++i) {
            r.w.Tick();
            // Speed is taken from the ground covered and not from velocity(), so the real motion
            // of the transform is tested.
            float moved = Flat(last, r.pos()) / dt;
            last = r.pos();
            top = std::max(top, moved);
            // Keeps the speed of the first frame with less than 0.2 m to go; -1 means not reached
            // yet.
            if (nearEnd < 0 && a.remainingDistance() < 0.2f) nearEnd = moved;
        }
        EXPECT_LE(top, a.speed + 1e-3f);
        EXPECT_GT(top, a.speed - 1e-3f);
        if (braking) {
            // Braking at 8 m/s² leaves sqrt(2 * 8 * 0.2), about 1.8 m/s, at 0.2 m from the goal.
            // That is some 0.51 of full speed, under the 0.6 limit.
            EXPECT_LT(nearEnd, 0.6f * a.speed);
        } else {
            EXPECT_GT(nearEnd, 0.99f * a.speed);
        }
        // Even when it arrives at full speed the agent must end on the goal and not overshoot it.
        EXPECT_LT(Flat(r.pos(), {5, 0, 0}), 0.02f);
    }
}

TEST(NavMeshAgent, WalksAroundTheWallNeverThroughIt) {
    Room r({-5, 0, 0}, true);
    NavMeshAgent& a = *r.agent;
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    bool wentRound = false;
    for (int i = 0; i < 60 * 8; ++i) {
        r.w.Tick();
        Vec3 p = r.pos();
        // The wall's half width of 0.5 and its end at z = 4 are each widened by 0.3 m of
        // clearance. This is tested every frame, since the end position alone would not show a cut
        // through the wall.
        ASSERT_FALSE(p.x > -0.8f && p.x < 0.8f && p.z < 4.3f)
            << "frame " << i << " at " << p.x << "," << p.z;
        if (p.z > 4.3f) wentRound = true;
    }
    EXPECT_TRUE(wentRound);
    EXPECT_LT(Flat(r.pos(), {5, 0, 0}), 0.05f);
}

TEST(NavMeshAgent, IsStoppedHaltsAndReleaseResumes) {
    Room r;
    NavMeshAgent& a = *r.agent;
    a.SetDestination({5, 0, 0});
    r.w.RunFor(1);
    Vec3 moving = r.pos();
    EXPECT_GT(moving.x, -4);
    a.isStopped = true;
    r.w.RunFor(1);  // brakes within speed / acceleration seconds
    Vec3 halted = r.pos();
    // Stopping from 3.5 m/s at 8 m/s² takes 3.5² / 16, about 0.77 m, so it stays under a metre.
    EXPECT_LT(Flat(moving, halted), 1);
    r.w.RunFor(1);
    EXPECT_LT(Flat(halted, r.pos()), 1e-4f);
    EXPECT_LT(a.velocity().magnitude(), 1e-4f);
    // Stopping keeps the path, so clearing the flag is enough to walk on without a new
    // SetDestination.
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    r.w.RunFor(4);
    EXPECT_LT(Flat(r.pos(), {5, 0, 0}), 0.05f);
}

TEST(NavMeshAgent, WarpPlacesOnTheMeshAndClearsThePath) {
    Room r;
    NavMeshAgent& a = *r.agent;
    a.SetDestination({5, 0, 0});
    r.w.RunFor(0.5);
    ASSERT_TRUE(a.Warp({2, 0.7f, -6}));
    EXPECT_LT(Flat(r.pos(), {2, 0, -6}), 1e-3f);
    EXPECT_NEAR(r.pos().y, 0, 0.02f);  // on the mesh, not where it was asked
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(a.velocity().magnitude(), 1e-6f);
    // With the path gone, nothing may draw the agent back toward its old goal.
    r.w.RunFor(0.5);
    EXPECT_LT(Flat(r.pos(), {2, 0, -6}), 1e-3f);
    // Off the mesh: refused, nothing moves.
    EXPECT_FALSE(a.Warp({40, 0, 0}));
    EXPECT_LT(Flat(r.pos(), {2, 0, -6}), 1e-3f);
    EXPECT_TRUE(a.isOnNavMesh());
    // From the new spot it walks on.
    ASSERT_TRUE(a.SetDestination({2, 0, -2}));
    EXPECT_NEAR(a.remainingDistance(), 4, 0.05f);
}

TEST(NavMeshAgent, MoveSlidesAlongEdgesAndStaysOnTheMesh) {
    Room r({-2, 0, 0}, true);
    NavMeshAgent& a = *r.agent;
    // Pushed into the wall (its face at x = -0.5, an agent radius off): stops at the mesh edge.
    a.Move({3, 0, 0});
    // The full offset would have put it at x = 1, inside and past the wall. It has to stop between
    // -1.45 and -0.8.
    EXPECT_LT(r.pos().x, -0.5f - 0.3f);
    EXPECT_GT(r.pos().x, -0.5f - 0.95f);
    NavMeshHit hit;
    // The reach of only 0.05 m means this succeeds just when the agent stands on the mesh.
    ASSERT_TRUE(NavMesh::SamplePosition(r.pos(), hit, 0.05f, NavMesh::AllAreas));
    // Pushed diagonally: the part along the wall is kept.
    float x = r.pos().x;
    a.Move({1, 0, 1});
    EXPECT_NEAR(r.pos().x, x, 0.05f);
    EXPECT_NEAR(r.pos().z, 1, 0.05f);
    // Free floor: the whole offset; the vertical part is ignored.
    a.Move({-1, 2, 0});
    EXPECT_NEAR(r.pos().x, x - 1, 0.01f);
    EXPECT_NEAR(r.pos().y, 0, 0.02f);
    // Off the floor's edge: held at the edge.
    a.Move({-30, 0, 0});
    // The floor ends at x = -10 and the mesh about 0.6 m before that.
    EXPECT_NEAR(r.pos().x, -9.4f, 0.25f);
    EXPECT_TRUE(NavMesh::SamplePosition(r.pos(), hit, 0.05f, NavMesh::AllAreas));
}

TEST(NavMeshAgent, TurnsTowardItsMotionAtAngularSpeed) {
    for (bool rotate : {true, false}) {
        SCOPED_TRACE(rotate ? "updateRotation" : "no rotation");
        Room r;
        NavMeshAgent& a = *r.agent;
        a.updateRotation = rotate;
        Quat start = Quat::Euler(0, 180, 0);  // facing -z, the goal is along +x
        a.transform().SetLocalRotation(start);
        a.SetDestination({5, 0, 0});
        // Ten frames are a sixth of a second, so a sixth of angularSpeed in degrees is expected.
        // The whole turn is 90 degrees: this part checks the rate, the later one the final facing.
        r.w.Tick(10);
        float turned = Quat::Angle(start, a.transform().rotation());
        EXPECT_NEAR(turned, rotate ? a.angularSpeed * 10 / 60.f : 0.f, 0.5f);
        r.w.RunFor(4);
        Vec3 f = a.transform().forward();
        // A turned agent looks along +x; one left alone still looks along -z, which makes -f.z
        // close to 1.
        EXPECT_GT(rotate ? f.x : -f.z, 0.99f);
    }
}

TEST(NavMeshAgent, UpdatePositionOffMovesOnlyTheSimulation) {
    Room r;
    NavMeshAgent& a = *r.agent;
    a.updatePosition = false;
    a.SetDestination({5, 0, 0});
    r.w.RunFor(1.5);
    EXPECT_LT(Flat(r.pos(), {-5, 0, 0}), 1e-4f);
    // The simulated agent walks on alone: about 4.5 m in 1.5 s, well over the 2.5 m asked for
    // here.
    EXPECT_GT(a.nextPosition().x, -5 + 2.5f);
    EXPECT_GT(a.velocity().magnitude(), 3);
}

TEST(NavMeshAgent, BaseOffsetLiftsTheTransformAboveTheMesh) {
    Room r({-5, 1.5f, 0});  // placed above the floor: snapped down onto the mesh
    NavMeshAgent& a = *r.agent;
    EXPECT_NEAR(r.pos().y, 0, 0.02f);
    a.baseOffset = 1;
    // The warp is asked for at the lifted height, and the transform ends one offset above the
    // floor, at y = 1.
    ASSERT_TRUE(a.Warp({-5, 1, 0}));
    EXPECT_NEAR(r.pos().y, 1, 0.02f);
    a.SetDestination({0, 0, 0});
    r.w.RunFor(3);
    EXPECT_LT(Flat(r.pos(), {0, 0, 0}), 0.05f);
    EXPECT_NEAR(r.pos().y, 1, 0.02f);
    // nextPosition includes the offset, so it can be compared with the transform directly.
    EXPECT_NEAR(a.nextPosition().y, r.pos().y, 1e-4f);
}

TEST(NavMeshAgent, MovesByGameTime) {
    Room r;
    NavMeshAgent& a = *r.agent;
    a.SetDestination({5, 0, 0});
    Time::SetTimeScale(0);
    // Frames still run at scale 0, but no game time passes in them.
    r.w.RunFor(1);
    EXPECT_LT(Flat(r.pos(), {-5, 0, 0}), 1e-4f);
    Time::SetTimeScale(2);
    // The expected x is 7 m at full speed less about 0.77 m lost while speeding up: -5 + 7 - 0.77
    // = 1.23.
    r.w.RunFor(1);
    // Two seconds of game time: 0.22 s to reach speed, then 3.5 m/s.
    EXPECT_NEAR(r.pos().x, -5 + 3.5f * 2 - 3.5f * 3.5f / (2 * 8), 0.15f);
}

TEST(NavMeshAgent, FollowsTheTransformWhenGameCodeMovesIt) {
    Room r;
    NavMeshAgent& a = *r.agent;
    a.SetDestination({5, 0, 0});
    r.w.RunFor(0.5);
    a.transform().SetPosition({0, 0, 6});
    // One frame is enough for the agent to take up the new place, and it keeps its destination.
    r.w.Tick();
    EXPECT_LT(Flat(r.pos(), {0, 0, 6}), 0.1f);
    EXPECT_TRUE(a.hasPath());
    r.w.RunFor(4);
    EXPECT_LT(Flat(r.pos(), {5, 0, 0}), 0.05f);
}

TEST(NavMeshAgent, PartialPathEndsAtTheClosestReachablePoint) {
    test::TestWorld w;
    navtest::Floor(w, -10, 10, -10, 10);
    // Ten metres beyond the first floor's edge, so the goal lies on the mesh but can't be walked
    // to.
    navtest::Floor(w, 20, 26, -3, 3);
    auto& a = navtest::Agent(w, {0, 0, 0});
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    ASSERT_TRUE(a.SetDestination({23, 0, 0}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);
    w.RunFor(5);
    EXPECT_NEAR(a.transform().position().x, 9.4f, 0.25f);
    // The remaining distance runs to the end of the partial path; the goal itself is still over 13
    // m away.
    EXPECT_LT(a.remainingDistance(), 0.05f);
    // A destination nowhere near the mesh is refused and the agent keeps still.
    EXPECT_FALSE(a.SetDestination({0, 0, 50}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathInvalid);
    // The refusal also drops the partial path it had before.
    EXPECT_FALSE(a.hasPath());
}

TEST(NavMeshAgent, WithoutNavMeshAgentsStand) {
    test::TestWorld w;
    auto& a = navtest::Agent(w, {1, 0, 2});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a.hasPath());
    // Without a mesh even a direct Move leaves the transform alone.
    a.Move({1, 0, 0});
    w.RunFor(1);
    EXPECT_LT(Flat(a.transform().position(), {1, 0, 2}), 1e-6f);
    EXPECT_EQ(a.velocity(), Vec3{});
    EXPECT_FALSE(a.Warp({0, 0, 0}));
}

TEST(NavMeshAgent, DestinationAskedBeforeTheBuildIsServedAfterIt) {
    test::TestWorld w;
    navtest::Floor(w, -10, 10, -10, 10);
    auto& a = navtest::Agent(w, {-5, 0, 0});
    // Reports failure because there is no mesh yet, but the agent remembers the request. Build
    // then gives it a path without a tick or a second call.
    EXPECT_FALSE(a.SetDestination({5, 0, 0}));
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.hasPath());
    w.RunFor(4);
    EXPECT_LT(Flat(a.transform().position(), {5, 0, 0}), 0.05f);
    // Disabled agents are left alone and forget their path.
    a.SetDestination({-5, 0, 0});
    a.SetEnabled(false);
    w.RunFor(1);
    EXPECT_LT(Flat(a.transform().position(), {5, 0, 0}), 1e-4f);
    a.SetEnabled(true);
    // Enabling does not bring the old destination back; the caller has to set it again.
    EXPECT_FALSE(a.hasPath());
}
