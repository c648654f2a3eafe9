#include <gtest/gtest.h>

#include "support/Scenes.h"

using namespace engine;
using navtest::Crosses;
using navtest::Flat;

namespace {

float Length(const NavMeshPath& p) {
    float l = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
        l += Vec3::Distance(p.corners[i - 1], p.corners[i]);
    return l;
}

}  // namespace

TEST(NavMeshQuery, PathAroundWallIsCompleteAndGoesAroundIt) {
    // A wall thinner than a cell must block as well as a thick one.
    for (float half : {0.5f, 0.03f}) {
        SCOPED_TRACE(testing::Message() << "wall half thickness " << half);
        test::TestWorld w;
        navtest::Floor(w, -10, 10, -10, 10);
        // A wall across the room from z = -10 to z = 4; the way round is at its z = 4 end.
        navtest::Wall(w, -half, half, -10, 4);
        ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
        EXPECT_GT(w.app().Get<engine::NavWorld>().polygonCount(), 0);

        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_LT(Flat(path.corners.front(), {-5, 0, 0}), 0.05f);
        EXPECT_LT(Flat(path.corners.back(), {5, 0, 0}), 0.05f);
        bool passesEnd = false;
        for (size_t i = 0; i < path.corners.size(); ++i) {
            EXPECT_NEAR(path.corners[i].y, 0, 0.02f) << i;
            if (path.corners[i].z > 4.3f) passesEnd = true;
            // Keeps an agent radius (less a cell of slack) off the wall.
            if (i > 0) {
                EXPECT_FALSE(Crosses(path.corners[i - 1], path.corners[i], -half - 0.3f,
                                     half + 0.3f, -10, 4.3f))
                    << i;
            }
        }
        EXPECT_TRUE(passesEnd);
        // At least out to z = 4.3 and back, and no long detour.
        EXPECT_GT(Length(path), 2 * std::hypot(5.f, 4.3f));
        EXPECT_LT(Length(path), 15.f);
    }
}

TEST(NavMeshQuery, EndsOffTheMeshGiveInvalidOrPartialPaths) {
    test::TestWorld w;
    navtest::Floor(w, -10, 10, -10, 10);
    navtest::Floor(w, 20, 26, -3, 3);  // an island nobody can walk to
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    struct Case {
        const char* name;
        Vec3 from, to;
        int mask;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"target far off the floor",
         {0, 0, 0},
         {15, 0, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"target high above",
         {0, 0, 0},
         {0, 8, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"start off the floor",
         {0, 0, 40},
         {0, 0, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"no area allowed", {0, 0, 0}, {5, 0, 0}, 0, NavMeshPathStatus::PathInvalid},
        {"target on the island",
         {0, 0, 0},
         {23, 0, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathPartial},
        {"target on the floor",
         {0, 0, 0},
         {6, 0, -6},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathComplete},
        {"target just beside the mesh",
         {0, 0, 0},
         {9.9f, 0.5f, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathComplete},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        path.corners = {{1, 2, 3}};  // stale content must go
        bool ok = NavMesh::CalculatePath(c.from, c.to, c.mask, path);
        EXPECT_EQ(path.status, c.status) << c.name;
        EXPECT_EQ(ok, c.status != NavMeshPathStatus::PathInvalid) << c.name;
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty()) << c.name;
        } else {
            ASSERT_FALSE(path.corners.empty()) << c.name;
            // A partial path ends on the main floor's edge, nearest the island.
            if (c.status == NavMeshPathStatus::PathPartial) {
                EXPECT_NEAR(path.corners.back().x, 9.4f, 0.25f) << c.name;
                EXPECT_NEAR(path.corners.back().z, 0, 0.5f) << c.name;
            } else {
                // The floor's mesh edge is about an agent radius in from x = 10.
                EXPECT_LT(Flat(path.corners.back(), c.to), c.to.x > 9 ? 1.f : 0.05f) << c.name;
            }
        }
    }
}

TEST(NavMeshQuery, AreaMaskKeepsPathsOutOfExcludedAreas) {
    test::TestWorld w;
    navtest::Floor(w, -10, 10, -10, 10);
    // A strip of area 2 across the whole floor, flush with it.
    navtest::Box(w, {0, -0.5f, 0}, {2, 1, 20}, true, 2);
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, (1 << 0) | (1 << 2), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, 1 << 0, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, -0.9f);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 2);
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 0);
    // Area 2 left out: the nearest allowed point is beside the strip.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 2, 1 << 0));
    EXPECT_GT(std::fabs(hit.position.x), 0.9f);
}

TEST(NavMeshQuery, RaycastIsBlockedByGapsAndObstaclesAndClearOnOpenFloor) {
    test::TestWorld w;
    navtest::Floor(w, -10, -1, -10, 10);
    navtest::Floor(w, 1, 10, -10, 10);  // a 2 m gap at x in (-1, 1)
    navtest::Wall(w, -6.5f, -5.5f, 2, 10);
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));

    NavMeshHit hit;
    // Open floor.
    EXPECT_FALSE(NavMesh::Raycast({-9, 0, -5}, {-3, 0, -5}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_LT(Flat(hit.position, {-3, 0, -5}), 0.01f);
    EXPECT_NEAR(hit.position.y, 0, 0.02f);
    EXPECT_NEAR(hit.distance, 6, 0.05f);

    // Across the gap: stopped at the near edge, normal facing back.
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, -5}, {5, 0, -5}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.6f, 0.25f);
    EXPECT_NEAR(hit.position.z, -5, 0.01f);
    EXPECT_NEAR(hit.distance, Vec3::Distance(hit.position, {-5, hit.position.y, -5}), 0.01f);
    EXPECT_LT(hit.normal.x, -0.9f);

    // Into the obstacle: stopped before its face at x = -6.5.
    EXPECT_TRUE(NavMesh::Raycast({-9, 0, 6}, {-3, 0, 6}, hit, NavMesh::AllAreas));
    EXPECT_LT(hit.position.x, -6.5f - 0.3f);
    EXPECT_GT(hit.position.x, -6.5f - 1.f);
    // Past the obstacle's end the same line is clear.
    EXPECT_FALSE(NavMesh::Raycast({-9, 0, 0}, {-3, 0, 0}, hit, NavMesh::AllAreas));
}

TEST(NavMeshQuery, SamplePositionFindsTheNearestPointWithinReach) {
    test::TestWorld w;
    navtest::Floor(w, -5, 5, -5, 5);
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({1, 1.2f, 2}, hit, 2, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 1, 0.01f);
    EXPECT_NEAR(hit.position.z, 2, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, 0.02f);
    EXPECT_NEAR(hit.distance, 1.2f, 0.02f);
    EXPECT_FALSE(NavMesh::SamplePosition({1, 1.2f, 2}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    // Beyond the edge (about an agent radius in, x ~ 4.4): reach decides.
    EXPECT_FALSE(NavMesh::SamplePosition({7, 0, 0}, hit, 1, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::SamplePosition({7, 0, 0}, hit, 4, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 4.4f, 0.25f);
}

TEST(NavMeshQuery, WithoutNavMeshEveryQueryFails) {
    test::TestWorld w;
    // Sources in a world nobody built: no mesh yet; a build without sources: none either.
    navtest::Floor(w, -5, 5, -5, 5);
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(w.app().Get<engine::NavWorld>().hasNavMesh()) << round;
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path))
            << round;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << round;
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {1, 0, 0}, hit, NavMesh::AllAreas)) << round;
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas)) << round;
        for (auto* s : w.world().FindObjectsOfType<NavMeshSource>()) Destroy(s->gameObject());
        w.Tick();
        EXPECT_FALSE(w.app().Get<engine::NavWorld>().Build({})) << round;
    }
}

TEST(NavMeshQuery, ObstacleRotatedWithItsTransformBlocksTheDiagonal) {
    test::TestWorld w;
    navtest::Floor(w, -10, 10, -10, 10);
    // A long thin wall turned 45 degrees about the vertical.
    auto& wall = navtest::Box(w, {0, 1, 0}, {12, 2, 0.3f}, false);
    wall.transform().SetLocalRotation(Quat::Euler(0, 45, 0));
    ASSERT_TRUE(w.app().Get<engine::NavWorld>().Build({}));
    Vec3 along = wall.transform().TransformDirection(Vec3::right());
    ASSERT_NEAR(std::fabs(along.x), std::fabs(along.z), 1e-3f);
    Vec3 across = Vec3::Cross(Vec3::up(), along);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast(across * -4, across * 4, hit, NavMesh::AllAreas));
    EXPECT_LT(Flat(hit.position, {0, 0, 0}), 1.2f);
    // Along the wall, two metres beside it, is open.
    EXPECT_FALSE(
        NavMesh::Raycast(across * 2 - along * 3, across * 2 + along * 3, hit, NavMesh::AllAreas));
    // Past the turned wall's ends (|x| < 4.3) the floor is open where an unturned one would stand.
    EXPECT_FALSE(NavMesh::Raycast({5.5f, 0, -2}, {5.5f, 0, 2}, hit, NavMesh::AllAreas));
}

TEST(NavMeshQuery, SlopesSteeperThanTheMaximumAreNotWalkable) {
    struct Case {
        float tilt, maxSlope;
        bool walkable;
    };
    const Case cases[] = {{0, 45, true}, {30, 45, true}, {30, 20, false}, {50, 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " max slope " << c.maxSlope);
        test::TestWorld w;
        auto& ramp = navtest::Box(w, {0, 0, 0}, {10, 0.5f, 10});
        ramp.transform().SetLocalRotation(Quat::Euler(0, 0, c.tilt));
        NavBuildSettings s;
        s.agentMaxSlope = c.maxSlope;
        EXPECT_EQ(w.app().Get<engine::NavWorld>().Build(s), c.walkable);
        NavMeshHit hit;
        Vec3 top = ramp.transform().TransformPoint({1, 0.25f, 1});
        EXPECT_EQ(NavMesh::SamplePosition(top, hit, 0.3f, NavMesh::AllAreas), c.walkable);
        if (c.walkable) {
            EXPECT_LT(Vec3::Distance(hit.position, top), 0.2f);
        } else {
            EXPECT_TRUE(w.log().Contains("The nav mesh couldn't be built: no walkable area"));
        }
    }
}
