// World rays work out boxes and spheres themselves; each case casts the same ray through the
// world and through the collider alone (Bullet's cast of that one shape) and both must agree.
#include <gtest/gtest.h>

#include "support/Scenes.h"

using namespace engine;

// Each case builds a fresh world holding one collider, so the world's ray has a single candidate
// and its answer can be set against that collider's own cast.
TEST(RayShapes, WorldRaysAgreeWithBulletsCastOfTheOneShape) {
    struct Case {
        const char* name;
        bool sphere;
        Vec3 at, euler, scale;  // the object's pose (scale through a parent)
        Vec3 size;              // box size, or x = sphere radius
        Vec3 from, dir;
        // In "box out of reach" the near face lies at 5 - 0.5 = 4.5, just past the 4.4 allowed, so
        // the ray must stop short of it.
        float maxDistance;
        // Whether both casts must hit. It is spelled out per case so that two casts agreeing on a
        // wrong answer still fail.
        bool hits;
    };
    // The near misses are narrow on purpose. The box at x = 1.2 begins at 1.2 - 0.5 = 0.7 from the
    // ray, and the sphere at x = 0.6 has radius 0.5. The off-centre sphere is a hit, because its
    // centre is sqrt(0.09 + 0.04), about 0.36, from the ray. The box at z = 0.2 spans -0.3 to 0.7,
    // so that ray starts inside it and must report nothing.
    const Case cases[] = {
        {"box face on", false, {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, {}, {0, 0, 1}, 100, true},
        {"box from behind", false, {0, 0, -5}, {}, {1, 1, 1}, {1, 2, 1}, {}, {0, 0, -1}, 100, true},
        {"box turned, hit aslant",
         false,
         {1, 0.5f, 6},
         {20, 35, 10},
         {1, 1, 1},
         {2, 1, 1},
         {},
         Vec3{0.1f, 0.05f, 1}.normalized(),
         100,
         true},
        {"box scaled unevenly",
         false,
         {0, 0, 5},
         {0, 45, 0},
         {2, 1, 0.5f},
         {1, 1, 1},
         {-1, 0.2f, 0},
         Vec3{0.15f, 0, 1}.normalized(),
         100,
         true},
        {"box from above",
         false,
         {3, -2, 3},
         {0, 10, 0},
         {1, 1, 1},
         {2, 1, 2},
         {3, 5, 3},
         {0, -1, 0},
         100,
         true},
        {"box passed beside",
         false,
         {1.2f, 0, 5},
         {},
         {1, 1, 1},
         {1, 1, 1},
         {},
         {0, 0, 1},
         100,
         false},
        {"box out of reach",
         false,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {1, 1, 1},
         {},
         {0, 0, 1},
         4.4f,
         false},
        {"ray from inside a box",
         false,
         {0, 0, 0.2f},
         {},
         {1, 1, 1},
         {1, 1, 1},
         {},
         {0, 0, 1},
         100,
         false},
        {"sphere face on", true, {0, 0, 5}, {}, {1, 1, 1}, {0.5f, 0, 0}, {}, {0, 0, 1}, 100, true},
        {"sphere off centre",
         true,
         {0.3f, -0.2f, 4},
         {},
         {1, 1, 1},
         {0.5f, 0, 0},
         {},
         {0, 0, 1},
         100,
         true},
        {"sphere scaled",
         true,
         {2, 0, 8},
         {},
         {3, 3, 3},
         {0.5f, 0, 0},
         {},
         Vec3{0.2f, 0, 1}.normalized(),
         100,
         true},
        {"sphere passed beside",
         true,
         {0.6f, 0, 4},
         {},
         {1, 1, 1},
         {0.5f, 0, 0},
         {},
         {0, 0, 1},
         100,
         false},
        {"sphere behind the ray",
         true,
         {0, 0, -4},
         {},
         {1, 1, 1},
         {0.5f, 0, 0},
         {},
         {0, 0, 1},
         100,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        GameObject& frame = w.Create("Frame");
        frame.transform().SetLocalScale(c.scale);
        GameObject& g = w.Create("Shape");
        // Passing false keeps the shape's local pose, so it takes on the frame's scale instead of
        // being compensated for it.
        g.transform().SetParent(&frame.transform(), false);
        frame.transform().SetPosition(c.at);
        // The turn sits on the child and the scale on the parent, so an uneven scale acts along
        // the frame's axes, not along those of the turned box.
        g.transform().SetLocalEulerAngles(c.euler);
        Collider* collider = nullptr;
        if (c.sphere) {
            auto& s = g.Add<SphereCollider>();
            s.radius = c.size.x;
            collider = &s;
        } else {
            auto& b = g.Add<BoxCollider>();
            b.size = c.size;
            collider = &b;
        }
        RaycastHit world, alone;
        // No step or SyncTransforms comes between placing the shape and this cast, so the query
        // itself has to see the new pose.
        const bool hit = Physics::Raycast(c.from, c.dir, world, c.maxDistance);
        // A wrong answer here or on the next line ends the whole test, leaving the later cases
        // unrun; the trace names the case that failed.
        ASSERT_EQ(hit, c.hits);
        ASSERT_EQ(collider->Raycast(Ray{c.from, c.dir}, c.maxDistance, alone), c.hits);
        // After a miss there is no hit data to compare.
        if (!hit) continue;
        EXPECT_EQ(world.collider, collider);
        EXPECT_NEAR(world.distance, alone.distance, 1e-3);
        EXPECT_NEAR((world.point - alone.point).magnitude(), 0, 1e-3);
        // With unit normals, a dot product above 0.999 means they differ by less than about 2.6
        // degrees. The length is checked separately, since an overlong normal could also pass this
        // line.
        EXPECT_GT(Vec3::Dot(world.normal, alone.normal), 0.999f);
        EXPECT_NEAR(world.normal.magnitude(), 1, 1e-4);
        // Every hit also comes back from the ray that lists them all.
        auto all = Physics::RaycastAll(c.from, c.dir, c.maxDistance);
        // Has to be an assert, because the next line indexes the list.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].distance, world.distance, 1e-4);
    }
}

// The nearest of several shapes decides, whichever order the broadphase meets them in.
TEST(RayShapes, TheNearestOfABoxASphereAndACapsuleOnTheRayIsHit) {
    test::TestWorld w;
    // The shapes are created in the order 9, 6, 12 along z, which is not their order along the
    // ray, so answering with the first one created would fail.
    phystest::Box(w, "Box", {0, 0, 9});
    phystest::Ball(w, "Ball", {0, 0, 6});
    GameObject& pill = w.Create("Pill");
    pill.transform().SetLocalPosition({0, 0, 12});
    pill.Add<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ball");
    // The ball's near side is at 6 - 0.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    auto all = Physics::RaycastAll(Vec3{}, Vec3{0, 0, 1}, 100);
    ASSERT_EQ(all.size(), 3u);
    // The list is expected sorted from near to far, whatever the order of creation.
    EXPECT_EQ(all[0].collider->gameObject().name, "Ball");
    EXPECT_EQ(all[1].collider->gameObject().name, "Box");
    EXPECT_EQ(all[2].collider->gameObject().name, "Pill");
    EXPECT_NEAR(all[1].distance, 8.5f, 1e-3);
    EXPECT_NEAR(all[2].distance, 11.5f, 1e-3);  // a capsule's radius is 0.5 by default
    // A ray from inside the ball passes out of it unseen, as Bullet's cast of the ball does:
    // the box behind it is the nearest.
    RaycastHit alone;
    EXPECT_FALSE(GameObject::Find("Ball")->GetComponent<SphereCollider>()->Raycast(
        Ray{{0, 0, 6}, {0, 0, 1}}, 100, alone));
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 6}, Vec3{0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Box");
    // Measured from the new origin at z = 6: the box's near face is at 9 - 0.5 = 8.5, which leaves
    // 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
}
