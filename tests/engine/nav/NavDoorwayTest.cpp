// Doorways: a door leaf standing in its doorway shuts the nav mesh there; swung out, paths and
// agents go through again.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshDoorway.h"
#include "support/Scenes.h"

using namespace engine;
using navtest::Crosses;

namespace {

// Two rooms, z < 0 and z > 0, split by a wall along z = 0 with one 2 m doorway at x in [-1, 1]
// and a second, far one at x in [7, 9] that can be walled up. The doorway's sill is its own area.
struct Rooms {
    test::TestWorld w;
    GameObject& door = w.Create("Door");
    GameObject& leaf = w.Create("Leaf");
    NavMeshDoorway* doorway = nullptr;

    explicit Rooms(bool farWay = false) {
        navtest::Floor(w, -10, 10, -8, 8);
        navtest::Wall(w, -10, -1, -0.2f, 0.2f);
        navtest::Wall(w, 1, farWay ? 7 : 10, -0.2f, 0.2f);
        if (farWay) navtest::Wall(w, 9, 10, -0.2f, 0.2f);
        navtest::Box(w, {0, 0.005f, 0}, {2, 0.01f, 0.4f}, true, 3);
        leaf.transform().SetParent(&door.transform());
        leaf.transform().SetLocalPosition({0, 1, 0});
        door.SetActive(false);
        doorway = &door.Add<NavMeshDoorway>();
        doorway->size = {2, 2, 0.4f};
        doorway->center = {0, 1, 0};
        doorway->blocker = &leaf;
        door.SetActive(true);
        EXPECT_TRUE(w.app().Get<NavWorld>().Build({}));
        w.Tick();
    }
    void Open() {  // the leaf swung aside, out of the doorway
        leaf.transform().SetLocalPosition({-1, 1, 1});
        w.Tick();
    }
    void Close() {
        leaf.transform().SetLocalPosition({0, 1, 0});
        w.Tick();
    }
    NavMeshPath Path() {
        NavMeshPath p;
        NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, p);
        return p;
    }
};

bool ThroughDoorway(const NavMeshPath& p) {
    for (size_t i = 1; i < p.corners.size(); ++i)
        if (Crosses(p.corners[i - 1], p.corners[i], -1, 1, -0.2f, 0.2f)) return true;
    return false;
}

}  // namespace

TEST(NavMeshDoorway, APathGoesThroughTheOpenDoorAndNotThroughTheClosedOne) {
    Rooms r;
    EXPECT_TRUE(r.doorway->blocked());
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathPartial) << "the only way in is shut";
    EXPECT_FALSE(ThroughDoorway(r.Path()));
    r.Open();
    EXPECT_FALSE(r.doorway->blocked());
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(ThroughDoorway(r.Path()));
    r.Close();
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathPartial);
    // A leaf switched off (taken away) leaves the doorway open.
    r.leaf.SetActive(false);
    r.w.Tick();
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathComplete);
}

TEST(NavMeshDoorway, WithTheDoorShutThePathTakesTheOtherWayRound) {
    Rooms r(true);
    NavMeshPath shut = r.Path();
    EXPECT_EQ(shut.status, NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(ThroughDoorway(shut));
    bool far = false;
    for (size_t i = 1; i < shut.corners.size(); ++i)
        far |= Crosses(shut.corners[i - 1], shut.corners[i], 7, 9, -0.2f, 0.2f);
    EXPECT_TRUE(far);
    r.Open();
    EXPECT_TRUE(ThroughDoorway(r.Path()));
}

TEST(NavMeshDoorway, AnAgentWaitsAtTheClosedDoorAndGoesOnWhenItOpens) {
    Rooms r;
    NavMeshAgent& a = navtest::Agent(r.w, {0, 0, -5});
    r.w.Tick();
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);
    r.w.RunFor(6);
    EXPECT_LT(a.transform().position().z, -0.2f) << "stopped before the door";
    r.Open();
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
    r.w.RunFor(6);
    EXPECT_NEAR(a.transform().position().z, 5, 0.1f);
    // Shut behind it, and sent back: it stops on its own side again.
    r.Close();
    ASSERT_TRUE(a.SetDestination({0, 0, -5}));
    r.w.RunFor(6);
    EXPECT_GT(a.transform().position().z, 0.2f);
}

TEST(NavMeshDoorway, ANewMeshTakesTheDoorsStateAgain) {
    Rooms r;
    ASSERT_EQ(r.Path().status, NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(r.w.app().Get<NavWorld>().Build({}));  // every polygon open again
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathComplete);
    r.w.Tick();
    EXPECT_EQ(r.Path().status, NavMeshPathStatus::PathPartial);
}
