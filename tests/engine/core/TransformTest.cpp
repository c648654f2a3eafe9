/*
 * Checks transform arithmetic and parenting against values worked out by hand. Each test builds a
 * small hierarchy or a single rotation, then compares positions and directions within a tolerance,
 * as the float results of rotations are rarely exact. The hierarchy tests also cover how switching
 * a parent off reaches its children, look-up by name and the trace.
 */
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformHierarchy, WorldValuesFollowTheParentChain) {
    test::TestWorld w;
    auto& root = w.Create("Root");
    auto& child = w.Create("Child");
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    root.transform().SetLocalScale({2, 2, 2});
    // With false the child keeps its local values instead of its world pose. Its offset (0, 0, 1)
    // is then scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 to x = 12.
    child.transform().SetParent(&root.transform(), false);
    child.transform().SetLocalPosition({0, 0, 1});
    // Turned 90 degrees about y, forward becomes +x; the parent's scale doubles the offset.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(root.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1});
    // Re-parenting keeps the world pose by default.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
}

TEST(TransformHierarchy, DeactivatingAParentSwitchesOffTheChildren) {
    test::TestWorld w;
    auto& root = w.Create("Root");
    auto& child = w.Create("Child");
    child.transform().SetParent(&root.transform());
    root.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Find passes over objects that are inactive through a parent, even when their own switch is
    // on.
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    root.SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/Child"), &child);
    EXPECT_TRUE(w.trace().Has("object-hidden", "Root"));
    EXPECT_FALSE(w.trace().Has("object-hidden", "Root/Child"));  // the switched object only
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    const Vec3 cases[] = {{0, 0, 0},  {30, 0, 0},   {0, 45, 0},
                          {0, 0, 60}, {10, 20, 30}, {80, 190, 350}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.eulerAngles());
        // Compares rotations and not the angles, because different Euler triples can describe the
        // same rotation.
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
}

TEST(TransformRotateAround, TurnsPositionAndRotationAboutAPoint) {
    test::TestWorld w;
    auto& o = w.Create("Orbiter");
    o.transform().SetPosition({2, 1, 0});
    // The offset from the pivot is (1, 0, 0); a quarter turn about y makes it (0, 0, -1), which
    // gives (1, 1, -1). The turn back must restore both position and facing.
    o.transform().RotateAround({1, 1, 0}, Vec3::up(), 90);
    ExpectNear(o.transform().position(), {1, 1, -1});
    ExpectNear(o.transform().forward(), {1, 0, 0});
    o.transform().RotateAround({1, 1, 0}, Vec3::up(), -90);
    ExpectNear(o.transform().position(), {2, 1, 0});
    ExpectNear(o.transform().forward(), {0, 0, 1});
}
