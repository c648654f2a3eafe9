#include <gtest/gtest.h>

#include <algorithm>

#include "support/Scenes.h"

using namespace engine;
using phystest::Ball;
using phystest::Box;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (auto* c : cs) n.push_back(c->gameObject().name);
    std::sort(n.begin(), n.end());
    return n;
}

// Along +z from the origin: a trigger, a solid box on layer 8, a solid box on layer 0.
struct Lane {
    test::TestWorld w;
    Lane() {
        Box(w, "Trigger", {0, 0, 3}, Vec3::one(), true);
        Box(w, "Layer8", {0, 0, 5}, Vec3::one(), false, 8);
        Box(w, "Layer0", {0, 0, 7});
    }
};

}  // namespace

TEST(Raycast, HitsTheNearestColliderTheMaskAndTriggerRuleAllow) {
    struct Case {
        const char* name;
        uint32_t mask;
        QueryTriggerInteraction q;
        bool queriesHitTriggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const uint32_t all = Physics::AllLayers;
    const Case cases[] = {
        {"triggers collide", all, QueryTriggerInteraction::Collide, false, 100, "Trigger", 2.5f},
        {"triggers ignored", all, QueryTriggerInteraction::Ignore, true, 100, "Layer8", 4.5f},
        {"global rule on", all, QueryTriggerInteraction::UseGlobal, true, 100, "Trigger", 2.5f},
        {"global rule off", all, QueryTriggerInteraction::UseGlobal, false, 100, "Layer8", 4.5f},
        {"layer 8 masked out", ~(1u << 8), QueryTriggerInteraction::Ignore, true, 100, "Layer0",
         6.5f},
        {"only layer 8", 1u << 8, QueryTriggerInteraction::Collide, true, 100, "Layer8", 4.5f},
        {"nothing in the mask", 0, QueryTriggerInteraction::Collide, true, 100, nullptr, 0},
        {"too short", all, QueryTriggerInteraction::Ignore, true, 4.4f, nullptr, 0},
    };
    for (const Case& c : cases) {
        Lane lane;
        Physics::queriesHitTriggers = c.queriesHitTriggers;
        RaycastHit hit;
        bool any = Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, hit, c.maxDistance, c.mask, c.q);
        ASSERT_EQ(any, c.expected != nullptr) << c.name;
        if (!any) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3) << c.name;
        EXPECT_NEAR(hit.normal.z, -1, 1e-3) << c.name;
        EXPECT_EQ(hit.transform(), &hit.collider->transform()) << c.name;
    }
}

TEST(Raycast, AllHitsComeNearestFirstAndFollowTheMask) {
    Lane lane;
    auto hits = Physics::RaycastAll(Vec3{0, 0, -1}, Vec3{0, 0, 2}, 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Trigger");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Layer8");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Layer0");
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-3);
    auto solid = Physics::RaycastAll(Ray{{0, 0, -1}, {0, 0, 1}}, 7, ~(1u << 8),
                                     QueryTriggerInteraction::Ignore);
    EXPECT_TRUE(solid.empty());  // Layer0's face is at 7.5 from the origin of this ray
}

TEST(Raycast, SeesObjectsMovedScaledOrSwitchedOffByGameCodeWithoutAStep) {
    test::TestWorld w;
    auto& parent = w.Create("Parent");
    auto& box = Box(w, "Box", {0, 0, 5});
    box.transform().SetParent(&parent.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    parent.transform().SetLocalPosition({0, 0, 2});  // through the parent
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
    box.transform().SetLocalScale({1, 1, 3});  // the face comes a unit closer
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    // Shape fields written by code reach queries at the next step, or at once through
    // SyncTransforms.
    box.GetComponent<BoxCollider>()->size = {1, 1, 2};
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3);
    box.GetComponent<BoxCollider>()->size = {1, 1, 3};
    w.Tick(2);  // a fixed step
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
}

TEST(Raycast, SeesMovesOfEveryParentAfterReparenting) {
    test::TestWorld w;
    auto& holder = w.Create("Holder");
    auto& shelf = w.Create("Shelf");
    auto& box = Box(w, "Box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));  // placed: its transform feeds physics
    shelf.transform().SetParent(&holder.transform());
    box.transform().SetParent(&shelf.transform());
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    // The new grandparent moves the box: the next ray sees it there.
    holder.transform().SetLocalPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
    // A chain moved under another parent later still counts.
    auto& cart = w.Create("Cart");
    holder.transform().SetParent(&cart.transform());
    cart.transform().SetLocalPosition({0, 0, -3});
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
}

// Bodies between steps: a query sees a body where game code put it, moved on its own or with
// its parent, and scaled through the parent, among other bodies that stay where they are.
TEST(Raycast, SeesBodiesMovedOrScaledByGameCodeWithoutAStep) {
    test::TestWorld w;
    auto& parent = w.Create("Parent");
    auto& box = Box(w, "Body", {0, 0, 5});
    box.Add<Rigidbody>().isKinematic = true;
    box.transform().SetParent(&parent.transform());
    for (int i = 0; i < 4; ++i) {
        auto& other = Box(w, "Still", {10.f + 3.f * static_cast<float>(i), 0, 5});
        other.Add<Rigidbody>().isKinematic = true;
    }
    w.Tick(2);  // a fixed step builds the bodies
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    box.transform().SetLocalPosition({0, 0, 6});  // on its own
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
    parent.transform().SetLocalPosition({0, 0, 2});  // with its parent
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
    parent.transform().SetLocalScale({1, 1, 3});  // its shape grows and it moves out to z 20
    ASSERT_TRUE(Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3);
    EXPECT_EQ(hit.collider->gameObject().name, "Body");
    // The bodies that stayed are where they were.
    ASSERT_TRUE(Physics::Raycast(Vec3{13, 0, 0}, Vec3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_EQ(hit.collider->gameObject().name, "Still");
}

TEST(Raycast, OneColliderAloneMeasuresItsOwnShape) {
    test::TestWorld w;
    auto& s = Ball(w, "Ball", {0, 0.1f, 5});
    auto& c = w.Create("Capsule");
    c.transform().SetLocalPosition({3, 0, 5});
    c.transform().SetEulerAngles({90, 0, 0});  // lies along z
    c.Add<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(s.GetComponent<SphereCollider>()->Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 10, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.25f - 0.01f), 1e-3);
    EXPECT_FALSE(s.GetComponent<SphereCollider>()->Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 4, hit));
    ASSERT_TRUE(c.GetComponent<CapsuleCollider>()->Raycast(Ray{{3, 0, 0}, {0, 0, 1}}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3);  // its end cap, a unit before the centre
    // A ray from inside does not hit.
    EXPECT_FALSE(s.GetComponent<SphereCollider>()->Raycast(Ray{{0, 0.1f, 5}, {0, 0, 1}}, 10, hit));
}

TEST(SphereCast, SweepsTheRadiusAndSkipsWhatItStartsIn) {
    test::TestWorld w;
    Box(w, "Start", {0, 0, 0});                       // the sphere starts inside it
    Box(w, "Wide", {1.2f, 0, 3}, {1, 1, 1});          // 0.7 off the line: missed by 0.5
    Box(w, "Grazed", {0.8f, 0, 5}, {1, 1, 1});        // 0.3 off the line: within the radius
    Box(w, "Ahead", {0, 0, 8}, {1, 1, 1}, false, 8);  // straight ahead, on layer 8
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vec3{}, 0.5f, Vec3{0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name, "Grazed");
    EXPECT_GT(hit.distance, 3.9f);
    EXPECT_LT(hit.distance, 4.2f);
    ASSERT_TRUE(Physics::SphereCast(Vec3{}, 0.25f, Vec3{0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name, "Ahead");
    EXPECT_NEAR(hit.distance, 7.25f, 2e-3);  // the centre stops a radius short of the face
    EXPECT_NEAR(hit.point.z, 7.5f, 2e-3);
    EXPECT_FALSE(Physics::SphereCast(Vec3{}, 0.25f, Vec3{0, 0, 1}, hit, 20, ~(1u << 8)));
    EXPECT_FALSE(Physics::SphereCast(Vec3{}, 0.25f, Vec3{0, 0, 1}, hit, 7));
}

TEST(Overlap, SphereAndBoxFindWhatTheyTouchWithinMaskAndTriggerRule) {
    test::TestWorld w;
    Ball(w, "Ball", {2, 0, 0});                           // nearest point 1.5 away
    Box(w, "FarBox", {0, 0, 3});                          // nearest point 2.5 away
    Box(w, "Trigger", {-2, 0, 0}, Vec3::one(), true, 8);  // nearest point 1.5 away
    auto& cap = w.Create("Capsule");
    cap.transform().SetLocalPosition({0, 2.4f, 0});
    cap.Add<CapsuleCollider>();  // lowest point 1.4 up
    struct Case {
        const char* name;
        float radius;
        uint32_t mask;
        QueryTriggerInteraction q;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"everything in reach",
         1.6f,
         Physics::AllLayers,
         QueryTriggerInteraction::Collide,
         {"Ball", "Capsule", "Trigger"}},
        {"no triggers",
         1.6f,
         Physics::AllLayers,
         QueryTriggerInteraction::Ignore,
         {"Ball", "Capsule"}},
        {"only layer 8", 1.6f, 1u << 8, QueryTriggerInteraction::Collide, {"Trigger"}},
        {"smaller", 1.45f, Physics::AllLayers, QueryTriggerInteraction::Collide, {"Capsule"}},
        {"larger",
         2.6f,
         Physics::AllLayers,
         QueryTriggerInteraction::Collide,
         {"Ball", "Capsule", "FarBox", "Trigger"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Physics::OverlapSphere(Vec3{}, c.radius, c.mask, c.q)), c.expected)
            << c.name;
    EXPECT_TRUE(Physics::CheckSphere(Vec3{2, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3{0, -3, 0}, 0.5f));

    // A thin box query reaches FarBox only when turned to lie along z.
    Vec3 half{0.1f, 0.1f, 2.6f};
    EXPECT_EQ(Names(Physics::OverlapBox(Vec3{}, half, Quat::identity())),
              (std::vector<std::string>{"FarBox"}));
    EXPECT_EQ(Names(Physics::OverlapBox(Vec3{}, half, Quat::Euler(0, 90, 0))),
              (std::vector<std::string>{"Ball", "Trigger"}));
}

TEST(Taps, HitTheColliderInFrontOfTheCameraTriggersIncluded) {
    struct Tapped : Behaviour {
        int downs = 0;
        void OnMouseDown() { ++downs; }
    };
    test::TestWorld w;
    auto& cam = w.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.Add<Camera>();
    auto& sphere = Ball(w, "Sphere", {1, 0, 6});
    auto& st = sphere.Add<Tapped>();
    auto& zone = Box(w, "Zone", {-1, 0, 4}, Vec3::one(), true);
    auto& zt = zone.Add<Tapped>();
    auto& behind = Box(w, "Behind", {-1, 0, 8});
    auto& bt = behind.Add<Tapped>();
    w.Tick();
    auto tap = [&](Vec3 at) {
        Vec3 s = Camera::main()->WorldToScreenPoint(at);
        InputEvent e{InputEvent::Kind::Touch};
        e.position = {s.x, s.y};
        e.phase = TouchPhase::Began;
        w.app().Get<engine::InputState>().Queue(e);
        w.Tick();
    };
    tap({1, 0, 6});
    tap({-1, 0, 4});
    EXPECT_EQ(st.downs, 1);
    EXPECT_EQ(zt.downs, 1);  // the trigger in front takes the tap
    EXPECT_EQ(bt.downs, 0);
    sphere.transform().SetLocalPosition({1, 3, 6});  // moved away by game code: nothing there now
    tap({1, 0, 6});
    EXPECT_EQ(st.downs, 1);
}

TEST(Sync, UnmovedStaticCollidersAreNotSentToBulletAgain) {
    test::TestWorld w(phystest::OneStepPerFrame());
    std::vector<GameObject*> statics;
    for (int i = 0; i < 200; ++i)
        statics.push_back(
            &Box(w, "S", {static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2}));
    auto& ball = Ball(w, "Ball", {0, 3, 0});
    auto& rb = ball.Add<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = {1, 0, 1};
    w.Tick(10);
    auto& physics = w.app().Get<engine::PhysicsWorld>();
    EXPECT_EQ(physics.stats().staticSyncs, 0u);
    EXPECT_EQ(physics.stats().colliders, 201u);
    Vec3 lifted = statics[7]->transform().localPosition();
    lifted.y = 1;
    statics[7]->transform().SetLocalPosition(lifted);
    w.Tick(10);
    EXPECT_EQ(physics.stats().staticSyncs, 1u);
    RaycastHit hit;
    Physics::Raycast(Vec3{}, Vec3{1, 0, 0}, hit);
    EXPECT_EQ(physics.stats().staticSyncs, 1u);
    EXPECT_GT(ball.transform().position().x, 0.3f);  // the body itself moves every step
}

TEST(Raycast, LayerAndTriggerEditsReachTheBroadphaseFilter) {
    Lane lane;
    auto& trigger = *GameObject::Find("Trigger");
    auto& layer8 = *GameObject::Find("Layer8");
    RaycastHit hit;
    auto first = [&](uint32_t mask, QueryTriggerInteraction q) {
        return Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit, 100, mask, q)
                   ? hit.collider->gameObject().name
                   : std::string("none");
    };
    ASSERT_EQ(first(1u << 8, QueryTriggerInteraction::Ignore), "Layer8");
    layer8.layer = 9;  // a layer written by code reaches the filter at the next step
    lane.w.Tick(2);
    EXPECT_EQ(first(1u << 8, QueryTriggerInteraction::Ignore), "none");
    EXPECT_EQ(first(1u << 9, QueryTriggerInteraction::Ignore), "Layer8");
    // A solid box made a trigger is skipped by queries that ignore triggers, and hit again by
    // those that collide with them.
    layer8.GetComponent<BoxCollider>()->isTrigger = true;
    Physics::SyncTransforms();
    EXPECT_EQ(first(~0u, QueryTriggerInteraction::Ignore), "Layer0");
    EXPECT_EQ(first(~0u, QueryTriggerInteraction::Collide), "Trigger");
    trigger.GetComponent<BoxCollider>()->isTrigger = false;
    lane.w.Tick(2);
    EXPECT_EQ(first(~0u, QueryTriggerInteraction::Ignore), "Trigger");
}

TEST(Raycast, InALargeWorldEditsArriveWithinTheAuditAndMovesAtOnce) {
    test::TestWorld w;
    // More colliders than a step looks at for edits: a row of boxes beside the ray's lane.
    for (int i = 0; i < 5000; ++i) Box(w, "Row", {10, 0, static_cast<float>(i)});
    auto& target = Box(w, "Target", {0, 0, 5});
    auto distance = [&] {
        RaycastHit hit;
        return Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit) ? hit.distance : -1.f;
    };
    ASSERT_NEAR(distance(), 4.5f, 1e-3);
    target.transform().SetLocalPosition({0, 0, 6});  // a move is seen by the next query
    EXPECT_NEAR(distance(), 5.5f, 1e-3);
    target.GetComponent<BoxCollider>()->size = {1, 1, 3};
    w.Tick(2 * (5001 / 2048 + 1));  // every collider looked at once in these steps
    EXPECT_NEAR(distance(), 4.5f, 1e-3);
    target.GetComponent<BoxCollider>()->size = {1, 1, 1};
    Physics::SyncTransforms();
    EXPECT_NEAR(distance(), 5.5f, 1e-3);
}
