// The levels' ground for their monsters: the nav mesh they walk on, and the walls that hide
// the player from them.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "game/monsters/ai/MonsterAI.h"
#include "support/Game.h"

using contenttest::ContentRun;
using namespace engine;

// The first level's floor is walkable nav mesh and its wall is carved out of it: a straight
// line through the wall is cut, a path around it is found.
TEST(ShippedScenes, TheFirstLevelHasANavMeshAroundItsWall) {
    ContentRun run;
    ASSERT_TRUE(run.Boot("Level1"));
    run.Tick();
    const Vec3 before{4, 0, 3}, behind{4, 0, 9};
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(before, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::Raycast(before, behind, hit, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(before, behind, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u);
}

// The ninth level's creature: its den's four points lie on the hall's nav mesh, each reachable
// from the start and too far from it for the creature's sight to reach a player standing there
// (the level's other scenes wait at the start); the screen to hide behind is carved out of the
// mesh and the ground round its ends is walkable.
TEST(ShippedScenes, TheNinthLevelsCreatureWandersADenOutOfSightOfTheStart) {
    ContentRun run;
    ASSERT_TRUE(run.Boot("Level9"));
    run.Tick();
    auto& creature = run.Require("CreaturePatrol");
    auto* ai = creature.GetComponent<AI::MonsterAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->movementType, AI::MonsterAI::WaypointMovementType::Random);
    auto* eyes = creature.GetComponentInChildren<Sensors::VisualSensor>();
    ASSERT_NE(eyes, nullptr);
    auto* sight = eyes->GetComponent<SphereCollider>();
    ASSERT_NE(sight, nullptr);
    auto* body = run.Require("Player").GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    auto ground = [](Vec3 p) { return Vec3{p.x, 0, p.z}; };
    const Vec3 start = ground(run.Require("Player").transform().position());
    ASSERT_EQ(ai->localWaypoints.size(), 4u);
    for (const auto& point : ai->localWaypoints) {
        ASSERT_TRUE(point);
        SCOPED_TRACE(point->gameObject().name);
        const Vec3 at = ground(point->transform().position());
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(at, hit, 0.2f, NavMesh::AllAreas));
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(start, at, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_GT(Vec3::Distance(at, start), sight->radius + body->radius + 1);
    }
    // The screen: a line through it is cut; round it there is a way.
    const Vec3 front{3.5f, 0, 3.5f}, back{3.5f, 0, 6.5f};
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast(front, back, hit, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(front, back, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u);
}
