/*
 * Drives a CharacterController over boxes and ramps and checks where it ends up. Walker owns the
 * world, a floor and the player; its Walk() ticks one fixed step, makes one Move and compares the
 * reported velocity with the distance covered. The tests add an obstacle to that world, walk long
 * enough to reach it, then compare the resting position with the obstacle's face less the radius
 * and the skin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/Scenes.h"

using namespace engine;
using phystest::Box;

namespace {

struct Walker {
    // Members are initialised in this order: the player needs the world and the controller needs
    // the player, so the order must stay.
    test::TestWorld w{phystest::OneStepPerFrame()};
    GameObject& player;
    CharacterController& cc;
    explicit Walker(Vec3 at = {0, 1.08f, 0})
        : player(w.Create("Player")), cc(player.Add<CharacterController>()) {
        phystest::Floor(w);
        player.transform().SetLocalPosition(at);
    }
    // Moves once per fixed step; checks that the reported velocity is the move really made.
    void Walk(Vec3 perStep, int steps) {
        // The position is read after the tick, so only Move's own displacement is measured. An
        // unblocked 0.05 per step must report 0.05 / 0.02 = 2.5. A failed ASSERT leaves Walk only;
        // the calling test goes on.
        for (int i = 0; i < steps; ++i) {
            w.Tick();
            Vec3 before = player.transform().position();
            cc.Move(perStep);
            Vec3 made = player.transform().position() - before;
            for (int a = 0; a < 3; ++a)
                ASSERT_NEAR(cc.velocity[a] * 0.02f, made[a], 1e-5) << "step " << i;
        }
    }
    Vec3 at() const { return player.transform().position(); }
};

// A ramp of `degrees` whose surface leaves the floor at x = 3 and rises towards +x.
void Ramp(test::TestWorld& w, float degrees) {
    Quat q = Quat::Euler(0, 0, degrees);
    // Rising towards +x means the surface normal leans towards -x, so the angle is flipped if it
    // leans the other way.
    if ((q * Vec3::up()).x > 0) q = Quat::Euler(0, 0, -degrees);
    Vec3 n = q * Vec3::up();
    Vec3 along = q * Vec3::right();
    // From the foot at (3, 0, 0), go half the length up the slope and half the thickness down into
    // the box: that is its centre, and turning about it keeps the foot in place.
    auto& ramp = Box(w, "Ramp", Vec3{3, 0, 0} + along * 5 - n * 0.5f, {10, 1, 6});
    ramp.transform().SetLocalRotation(q);
}

}  // namespace

TEST(CharacterController, FallsAndStandsOnTheFloorASkinAbove) {
    Walker s({0, 4, 0});
    // Asks for 6 m of fall where about 2.9 m is free, so the last steps press against the floor
    // and the velocity drops to zero.
    s.Walk({0, -0.2f, 0}, 30);
    EXPECT_TRUE(s.cc.isGrounded);
    EXPECT_EQ(s.cc.collisionFlags, CollisionFlags::Below);
    EXPECT_NEAR(s.at().y, 1 + s.cc.skinWidth, 2e-3);  // half the height, and the skin
    EXPECT_NEAR(s.cc.velocity.y, 0, 0.1);
    // SimpleMove brings its own gravity.
    s.player.transform().SetLocalPosition({0, 3, 0});
    // SimpleMove takes a speed, not a step: 60 steps of 0.02 s at 1 m/s give x = 1.2.
    for (int i = 0; i < 60; ++i) {
        s.w.Tick();
        s.cc.SimpleMove({1, 0, 0});
    }
    EXPECT_TRUE(s.cc.isGrounded);
    EXPECT_NEAR(s.at().y, 1 + s.cc.skinWidth, 2e-3);
    EXPECT_NEAR(s.cc.velocity.x, 1, 1e-3);
    EXPECT_NEAR(s.at().x, 1.2f, 1e-3);
}

TEST(CharacterController, SlidesAlongAWallKeepingTheMotionAlongIt) {
    struct Case {
        Vec3 perStep;
        float z;  // where it ends along the wall after 20 steps
    };
    const Case cases[] = {
        {{0.1f, -0.05f, 0.1f}, 2}, {{0.1f, -0.05f, 0}, 0}, {{0.05f, -0.05f, -0.1f}, -2}};
    for (const Case& c : cases) {
        Walker s;
        Box(s.w, "Wall", {2, 2, 0}, {1, 4, 40});  // its face at x = 1.5
        // The slowest approach, 0.05 per step, needs 19 steps to reach the wall, so the 20th is
        // already blocked in x. Along z nothing is lost: 20 * 0.1 = 2.
        s.Walk(c.perStep, 20);
        EXPECT_NEAR(s.at().x, 1.5f - 0.5f - s.cc.skinWidth, 3e-3) << c.perStep.z;
        EXPECT_NEAR(s.at().z, c.z, 1e-3) << c.perStep.z;
        EXPECT_NEAR(s.cc.velocity.x, 0, 1e-3) << c.perStep.z;
        EXPECT_NEAR(s.cc.velocity.z, c.perStep.z / 0.02f, 1e-2) << c.perStep.z;
        EXPECT_TRUE(Any(s.cc.collisionFlags & CollisionFlags::Sides)) << c.perStep.z;
        EXPECT_TRUE(s.cc.isGrounded) << c.perStep.z;
    }
}

TEST(CharacterController, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case& c :
         {Case{0.2f, true}, Case{0.28f, true}, Case{0.5f, false}, Case{1.5f, false}}) {
        Walker s;
        Box(s.w, "Ledge", {3, c.height / 2, 0}, {4, c.height, 4});  // from x = 1 on
        // Asks for 3 m, which ends on top of the ledge (x 1 to 5) if it can be climbed.
        s.Walk({0.05f, -0.05f, 0}, 60);
        if (c.climbs) {
            EXPECT_NEAR(s.at().y, c.height + 1 + s.cc.skinWidth, 5e-3) << c.height;
            EXPECT_GT(s.at().x, 2.5f) << c.height;
        } else {
            EXPECT_NEAR(s.at().y, 1 + s.cc.skinWidth, 5e-3) << c.height;
            // Stopped by the ledge's face or its edge, which Bullet rounds a little.
            EXPECT_NEAR(s.at().x, 1 - 0.5f - s.cc.skinWidth, 0.02) << c.height;
        }
        EXPECT_TRUE(s.cc.isGrounded) << c.height;
    }
}

TEST(CharacterController, WalksUpSlopesWithinTheLimitOnly) {
    for (float degrees : {20.f, 35.f, 55.f, 70.f}) {
        Walker s;
        Ramp(s.w, degrees);
        s.Walk({0.05f, -0.1f, 0}, 200);
        bool walkable = degrees < s.cc.slopeLimit;
        if (walkable) {
            EXPECT_GT(s.at().x, 6) << degrees;
            // A lower bound: the ramp's own line starts at x = 3, and moving it to 3.6 leaves
            // slack for the round capsule bottom.
            EXPECT_GT(s.at().y, 1 + (s.at().x - 3.6f) * std::tan(degrees * Mathf::Deg2Rad))
                << degrees;
        } else {
            EXPECT_LT(s.at().x, 3.2f) << degrees;
            EXPECT_LT(s.at().y, 1.4f) << degrees;
        }
    }
}

TEST(CharacterController, IsAColliderForQueriesAndStopsAtBodies) {
    Walker s({0, 1.08f, 0});
    auto& crate = Box(s.w, "Crate", {2, 0.5f, 0});
    crate.Add<Rigidbody>().isKinematic = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{-5, 1, 0}, Vec3{1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &s.cc);
    // The capsule's side is at x = -0.5, 4.5 from the ray's start; the skin is not part of the
    // shape hit.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    s.Walk({0.05f, -0.05f, 0}, 40);
    EXPECT_NEAR(s.at().x, 1.5f - 0.5f - s.cc.skinWidth, 5e-3);
    // Moved by game code: the next Move starts from there.
    s.player.transform().SetLocalPosition({0, 1.08f, 5});
    // A controller that kept its own old position would end near z = 0.1 instead of 5.1.
    s.cc.Move({0, -0.01f, 0.1f});
    EXPECT_NEAR(s.at().z, 5.1f, 1e-3);
}
