// The first level's ground for its monster: the nav mesh it walks on, and the wall that hides
// the player from it.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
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
