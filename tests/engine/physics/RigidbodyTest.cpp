/*
 * Checks how bodies move under gravity, forces, torques, constraints, drag and contact, and how
 * they take their shape and settings from colliders and scene files. Each test builds its own
 * world, sets up a body, ticks and compares the result with values worked out by hand. All but the
 * scene test run one 0.02 s physics step per tick, so a tick count converts directly into time.
 * Forces and field changes are made before a tick and their effect on the motion is read after it.
 * Ray casts serve as a probe for where a collider's surface really is.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "support/Scenes.h"
#include "support/World.h"

using namespace engine;
using phystest::Ball;

namespace {
// A ball body with no gravity and no drag, so a step changes only what the test asks.
Rigidbody& FreeBall(test::TestWorld& w, float mass, Vec3 at = {0, 10, 0}) {
    auto& rb = Ball(w, "Ball", at).Add<Rigidbody>();
    rb.mass = mass;
    rb.useGravity = false;
    // Linear drag is left at its default, and the tests that expect an unchanged speed rely on
    // that default taking nothing away.
    rb.angularDrag = 0;
    return rb;
}
}  // namespace

TEST(Rigidbody, FallsUnderGravityStepByStepAndWritesItsTransform) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& rb = Ball(w, "Ball", {1, 100, 2}).Add<Rigidbody>();
    const int n = 25;
    w.Tick(n);
    // After 25 steps the speed is 9.81 * 0.02 * 25 = 4.905. The drop is 9.81 * 0.0004 * 325, about
    // 1.275. Moving before updating the velocity would give 300 in place of 325 and fall short by
    // about 0.1, far outside the tolerance.
    const float dt = 0.02f, g = 9.81f;
    EXPECT_NEAR(rb.velocity.y, -g * dt * n, 1e-3);
    // Velocity first, then position, each step.
    EXPECT_NEAR(rb.transform().position().y, 100 - g * dt * dt * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(rb.transform().position().x, 1, 1e-5);
    // Switching gravity off must leave the speed already gained as it is, not stop the body.
    rb.useGravity = false;
    Vec3 v = rb.velocity;
    w.Tick(5);
    EXPECT_NEAR(rb.velocity.y, v.y, 1e-4);
}

TEST(Rigidbody, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity along x after one 0.02 s step: 10 applied to a 2 kg body
    };
    // The expected speeds are 0.1, 0.2, 5 and 10. A mass other than 1 is needed to tell the modes
    // apart: with 1 kg, Force would match Acceleration and Impulse would match VelocityChange.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        test::TestWorld w(phystest::OneStepPerFrame());
        auto& rb = FreeBall(w, 2);
        rb.AddForce({10, 0, 0}, c.mode);
        w.Tick();
        EXPECT_NEAR(rb.velocity.x, c.expected, 1e-4) << static_cast<int>(c.mode);
        // The position already moves with the new velocity in the same step, so an impulse giving
        // speed 5 shifts the ball by 0.1 at once.
        EXPECT_NEAR(rb.transform().position().x, c.expected * 0.02f, 1e-4)
            << static_cast<int>(c.mode);
        // A second step shows that the push was used up. In the Force case a lingering push would
        // raise the speed from 0.1 to 0.2.
        w.Tick();
        EXPECT_NEAR(rb.velocity.x, c.expected, 1e-4)
            << "applied once: " << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, TorqueModesUseTheInertiaOfTheShapeAndTheTurnRateIsCapped) {
    // A 2 kg ball of radius 0.5: inertia 2/5 m r^2 = 0.2.
    struct Case {
        ForceMode mode;
        float torque;
        // Turn rate about y in radians per second after one step.
        float expected;
    };
    // Force and Impulse divide by the inertia, giving 0.1 and 5, while the other two modes ignore
    // it. The last case asks for 20 and must be held at 7.
    const Case cases[] = {
        {ForceMode::Force, 1, 1 / 0.2f * 0.02f}, {ForceMode::Acceleration, 1, 0.02f},
        {ForceMode::Impulse, 1, 1 / 0.2f},       {ForceMode::VelocityChange, 1, 1},
        {ForceMode::VelocityChange, 20, 7},  // maxAngularVelocity
    };
    for (const Case& c : cases) {
        test::TestWorld w(phystest::OneStepPerFrame());
        auto& rb = FreeBall(w, 2);
        rb.AddTorque({0, c.torque, 0}, c.mode);
        w.Tick();
        EXPECT_NEAR(rb.angularVelocity.y, c.expected, 1e-4) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb.angularVelocity.x, 0, 1e-5);
    }
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& rb = FreeBall(w, 1);
    rb.transform().SetEulerAngles({0, 90, 0});
    rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // its own x is the world's -z
    w.Tick();
    EXPECT_NEAR(rb.angularVelocity.z, -1, 1e-4);
    EXPECT_NEAR(rb.angularVelocity.x, 0, 1e-4);
    // One step at 1 radian per second turns the ball by 0.02 radians, about 1.15 degrees, away
    // from where it started.
    EXPECT_NEAR(Quat::Angle(rb.transform().rotation(), Quat::Euler(0, 90, 0)),
                0.02f * Mathf::Rad2Deg, 0.05);
}

TEST(Rigidbody, ConstraintsFreezeTheirAxes) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        // Expected after one step; a frozen axis must read zero although it is pushed like the
        // others.
        Vec3 velocity, angularVelocity;
    };
    const Case cases[] = {
        {"none", C::None, {1, 1, 1}, {1, 1, 1}},
        {"position x and z", C::FreezePositionX | C::FreezePositionZ, {0, 1, 0}, {1, 1, 1}},
        {"all positions", C::FreezePosition, {0, 0, 0}, {1, 1, 1}},
        {"rotation y", C::FreezeRotationY, {1, 1, 1}, {1, 0, 1}},
        {"everything", C::FreezeAll, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        test::TestWorld w(phystest::OneStepPerFrame());
        auto& rb = FreeBall(w, 1);
        rb.constraints = c.constraints;
        // Turned back on after FreeBall switched it off, so that a frozen y has to hold against
        // gravity as well as against the push.
        rb.useGravity = true;
        // The upward push is 1.1962 and gravity removes 0.1962 within the step, which leaves 1 on
        // a free y axis, the same as on x and z.
        rb.AddForce({1, 1 + 9.81f * 0.02f, 1},
                    ForceMode::VelocityChange);  // gravity takes its share back
        rb.AddTorque({1, 1, 1}, ForceMode::VelocityChange);
        Vec3 start = rb.transform().position();
        w.Tick();
        Vec3 moved = rb.transform().position() - start;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(rb.velocity[a], c.velocity[a], 1e-4) << c.name << " axis " << a;
            EXPECT_NEAR(rb.angularVelocity[a], c.angularVelocity[a], 1e-4)
                << c.name << " axis " << a;
            // Checks the movement as well as the velocity: 0.02 on a free axis and none on a
            // frozen one.
            EXPECT_NEAR(moved[a], c.velocity[a] * 0.02f, 1e-4) << c.name << " axis " << a;
        }
    }
}

TEST(Rigidbody, GameCodeSetsVelocityAndMovesTheBodyThroughItsTransform) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& rb = FreeBall(w, 1);
    rb.velocity = {0, 0, 3};
    w.Tick();
    EXPECT_NEAR(rb.transform().position().z, 0.06f, 1e-4);
    // The teleport must replace the position but keep the velocity, so the next step carries z
    // from 5 to 5.06.
    rb.transform().SetLocalPosition({5, 5, 5});  // teleported by game code
    w.Tick();
    EXPECT_NEAR(rb.transform().position().z, 5.06f, 1e-4);
    EXPECT_NEAR(rb.transform().position().x, 5, 1e-4);
    rb.drag = 10;  // drag takes drag * dt of the speed each step
    w.Tick();
    // Drag 10 over 0.02 s takes a fifth of the speed, from 3 down to 2.4.
    EXPECT_NEAR(rb.velocity.z, 3 * (1 - 10 * 0.02f), 1e-3);
}

TEST(Rigidbody, KinematicBodiesIgnoreGravityAndForcesAndPushDynamicOnes) {
    test::TestWorld w(phystest::OneStepPerFrame());
    phystest::Floor(w);
    auto& pusher = phystest::Box(w, "Pusher", {-2, 0.5f, 0});
    auto& k = pusher.Add<Rigidbody>();
    k.isKinematic = true;
    auto& crate = phystest::Box(w, "Crate", {0, 0.5f, 0});
    crate.Add<Rigidbody>();
    // Ten steps under gravity come first, so the height check below covers gravity as well as the
    // force.
    w.Tick(10);
    k.AddForce({100, 100, 0}, ForceMode::VelocityChange);
    w.Tick();
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5);
    EXPECT_NEAR(pusher.transform().position().x, -2, 1e-5);
    // Fifty steps of 0.04 cover 2 units, from -2 to 0. The unit boxes meet when the pusher reaches
    // -1, so the crate is pushed for about the second half of the way.
    for (int i = 0; i < 50; ++i) {
        // The target is built from the position reached so far, so it needs the tick after it
        // before the next one is computed.
        k.MovePosition(pusher.transform().position() + Vec3{0.04f, 0, 0});
        w.Tick();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-3);
    // Two boxes of half width 0.5 touch at a centre distance of 1; the 0.9 leaves room for slight
    // overlap.
    EXPECT_GT(crate.transform().position().x, 0.9f);  // shoved ahead of it
}

TEST(Rigidbody, TakesInTheCollidersBelowItAndRestsOnThem) {
    test::TestWorld w(phystest::OneStepPerFrame());
    phystest::Floor(w);
    auto& table = w.Create("Table");
    table.transform().SetLocalPosition({0, 3, 0});
    // The body is added before there is a collider on it or below it, so it has to pick up the
    // five shapes as they are parented.
    table.Add<Rigidbody>();
    auto& top = phystest::Box(w, "Top", {0, 3, 0}, {2, 0.2f, 2});
    // The default keeps the world pose, which is why the top and the legs are placed in world
    // coordinates before being attached.
    top.transform().SetParent(&table.transform());
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f}) {
            // Each leg spans y from 2 to 3, and its outer sides end at 0.9 + 0.1 = 1, flush with
            // the edge of the top.
            auto& leg = phystest::Box(w, "Leg", {x, 2.5f, z}, {0.2f, 1, 0.2f});
            leg.transform().SetParent(&table.transform());
        }
    // The fall of 2 units takes about 0.64 s, or 32 steps; the rest of the 3 s lets the table
    // settle.
    w.Tick(150);
    // The legs reach a unit below the table's origin.
    EXPECT_NEAR(table.transform().position().y, 1.0f, 0.05);
    EXPECT_NEAR(top.transform().position().y, 1.0f, 0.05);
    EXPECT_NEAR(Quat::Angle(table.transform().rotation(), Quat::identity()), 0, 2);
    EXPECT_EQ(top.GetComponent<Collider>()->attachedRigidbody(), table.GetComponent<Rigidbody>());
}

TEST(Rigidbody, ItsShapeIsTheColliderAsEditedByGameCode) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& ball = w.Create("Ball");
    ball.transform().SetLocalPosition({0, 0, 5});
    auto& sphere = ball.Add<SphereCollider>();
    sphere.radius = 0.3f;  // edited after it was switched on, before the body came
    auto& rb = ball.Add<Rigidbody>();
    rb.useGravity = false;
    // Distance from the origin along z to the ball's surface, or -1 on a miss, which none of the
    // expected values can be mistaken for.
    auto distance = [&] {
        RaycastHit hit;
        return Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(distance(), 4.7f, 1e-3);
    w.Tick();
    EXPECT_NEAR(distance(), 4.7f, 1e-3);
    sphere.radius = 0.6f;
    Physics::SyncTransforms();  // shape fields reach queries at the next step, or now
    EXPECT_NEAR(distance(), 4.4f, 1e-3);
    // The centre moves to z = 4, so the surface is met at 4 - 0.6 = 3.4.
    sphere.center = {0, 0, -1};
    Physics::SyncTransforms();
    EXPECT_NEAR(distance(), 3.4f, 1e-3);
    ball.transform().SetLocalScale({2, 2, 2});  // the centre offset grows with the scale too
    // Doubling the scale makes the offset 2 and the radius 1.2, so the surface is at 1.8. Unlike
    // the shape fields above, a transform change reaches the query without SyncTransforms.
    EXPECT_NEAR(distance(), 5 - 2 - 1.2f, 1e-3);
    w.Tick();
    EXPECT_NEAR(ball.transform().position().z, 5, 1e-4);  // the shape moved, not the body
}

TEST(Rigidbody, ScenesDeclareBodiesControllersAndColliders) {
    const char* scene = R"({ "objects": [
      { "id": "crate", "name": "Crate", "position": [0, 4, 0], "components": [
          { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0] },
          { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
            "isKinematic": false, "constraints": ["FreezePositionY", "FreezeRotation"] } ] },
      { "name": "Player", "position": [5, 0, 0], "components": [
          { "type": "CharacterController", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0],
            "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05 } ] },
      { "name": "Zone", "position": [-5, 0, 0], "components": [ { "type": "SphereCollider", "radius": 3, "isTrigger": true },
                                         { "type": "CapsuleCollider", "direction": 2, "height": 4 } ] } ] })";
    const char* bad = R"({ "objects": [ { "name": "Crate", "components": [
          { "type": "Rigidbody", "constraints": ["FreezeSideways"] } ] } ] })";
    // Declared before the world that is given its folder, so it is destroyed after that world.
    test::ContentFolder c(test::Scenes{{"Main", scene}, {"Bad", bad}});
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot("Main"));
    auto* rb = GameObject::Find("Crate")->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_FALSE(rb->useGravity);
    // The names listed in the scene must be combined into one set of flags.
    EXPECT_EQ(rb->constraints,
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    ASSERT_TRUE(cc);
    EXPECT_EQ(cc->height, 1.8f);
    EXPECT_EQ(cc->center, (Vec3{0, 0.9f, 0}));
    EXPECT_EQ(cc->stepOffset, 0.25f);
    auto* zone = GameObject::Find("Zone");
    EXPECT_TRUE(zone->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(zone->GetComponent<CapsuleCollider>()->direction, 2);
    // The crate's shape sits a unit up from its origin, where the ray meets its bottom face.
    RaycastHit hit;
    // The box is 2 high with its centre at 4 + 1 = 5, so its bottom is at 4. If the centre offset
    // were lost, the ray would meet it at 3.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 1, 0}, hit, 10, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Crate");
    EXPECT_NEAR(hit.distance, 4, 1e-3);
    // Unknown constraint names are refused, naming the field.
    EXPECT_TRUE(SceneManager::LoadScene("Bad"));
    w.Tick(2);
    ASSERT_GE(w.log().ErrorCount(), 1u);
    // Reads the newest log entry, so the refusal has to be the last thing logged. The assert above
    // guarantees there is an entry to read.
    std::string msg = w.log().entries().back().text;
    EXPECT_NE(msg.find("constraints"), std::string::npos) << msg;
    EXPECT_NE(msg.find("FreezeSideways"), std::string::npos) << msg;
}
