#include <gtest/gtest.h>

#include "support/Scenes.h"

using namespace engine;
using phystest::Ball;
using phystest::Box;
using phystest::Contacts;

namespace {

enum class Mover { KinematicBody, DynamicBody, Controller };

struct TriggerScene {
    test::TestWorld w{phystest::OneStepPerFrame()};
    GameObject& zone;
    Contacts& zoneHits;
    GameObject* mover = nullptr;
    Contacts* moverHits = nullptr;
    Mover kind;

    explicit TriggerScene(Mover k)
        : zone(Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true)),
          zoneHits(zone.Add<Contacts>()),
          kind(k) {
        if (k == Mover::Controller) {
            mover = &w.Create("Mover");
            auto& cc = mover->Add<CharacterController>();
            cc.height = 1;
            cc.radius = 0.25f;
        } else {
            mover = &Ball(w, "Mover", {0, 0, 0}, 0.25f);
            auto& rb = mover->Add<Rigidbody>();
            rb.useGravity = false;
            rb.isKinematic = k == Mover::KinematicBody;
        }
        moverHits = &mover->Add<Contacts>();
        MoveTo({5, 0, 0});
    }
    void MoveTo(Vec3 p) {
        if (kind == Mover::Controller) {
            auto* cc = mover->GetComponent<CharacterController>();
            cc->minMoveDistance = 0;
            cc->Move(p - mover->transform().position());
        } else {
            mover->transform().SetLocalPosition(p);
        }
    }
    // One fixed step with the mover at `p`.
    void StepAt(Vec3 p) {
        MoveTo(p);
        w.Tick();
    }
};

const char* Name(Mover m) {
    switch (m) {
        case Mover::KinematicBody:
            return "kinematic body";
        case Mover::DynamicBody:
            return "dynamic body";
        case Mover::Controller:
            return "character controller";
    }
    return "?";
}

}  // namespace

TEST(Triggers, EnterOnceStayEveryStepInsideExitOnceOnBothSides) {
    for (Mover m : {Mover::KinematicBody, Mover::DynamicBody, Mover::Controller}) {
        TriggerScene s(m);
        s.zoneHits.SetEnabled(false);  // messages reach disabled behaviours too
        s.StepAt({5, 0, 0});
        EXPECT_EQ(s.zoneHits.enter, 0) << Name(m);
        const int inside = 6;
        for (int i = 0; i < inside; ++i) s.StepAt({0.2f * static_cast<float>(i), 0, 0});
        EXPECT_EQ(s.zoneHits.enter, 1) << Name(m);
        EXPECT_EQ(s.zoneHits.stay, inside - 1) << Name(m);
        EXPECT_EQ(s.zoneHits.exit, 0) << Name(m);
        for (int i = 0; i < 3; ++i) s.StepAt({6, 0, 0});
        EXPECT_EQ(s.zoneHits.exit, 1) << Name(m);
        EXPECT_EQ(s.zoneHits.stay, inside - 1) << Name(m);
        // The mover hears the same story about the zone.
        EXPECT_EQ(s.moverHits->enter, 1) << Name(m);
        EXPECT_EQ(s.moverHits->stay, inside - 1) << Name(m);
        EXPECT_EQ(s.moverHits->exit, 1) << Name(m);
        EXPECT_EQ(s.moverHits->log.front(), "enter Zone") << Name(m);
        EXPECT_EQ(s.zoneHits.log.back(), "exit Mover") << Name(m);
    }
}

namespace {
// Counts into a number that outlives the object it sits on.
struct ExitCounter : Behaviour {
    int* exits = nullptr;
    void OnTriggerExit(Collider&) { ++*exits; }
};
}  // namespace

TEST(Triggers, ExitWhenTheOtherSideGoesAwayWhileInside) {
    struct Case {
        const char* name;
        void (*remove)(GameObject& mover, test::TestWorld& w);
        int moverExits;  // a switched-off or destroyed object's components are not told
        int extraStays;  // destroying waits for the end of the frame, after that frame's step
    };
    const Case cases[] = {
        {"collider switched off",
         [](GameObject& m, test::TestWorld&) { m.GetComponent<Collider>()->SetEnabled(false); }, 1,
         0},
        {"object deactivated", [](GameObject& m, test::TestWorld&) { m.SetActive(false); }, 0, 0},
        {"object destroyed", [](GameObject& m, test::TestWorld&) { Destroy(m); }, 0, 1},
        {"collider destroyed",
         [](GameObject& m, test::TestWorld&) { Destroy(*m.GetComponent<Collider>()); }, 1, 1},
        {"parent deactivated",
         [](GameObject& m, test::TestWorld& w) {
             auto& p = w.Create("Parent");
             m.transform().SetParent(&p.transform());
             p.SetActive(false);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        TriggerScene s(Mover::KinematicBody);
        int moverExits = 0;
        s.mover->Add<ExitCounter>().exits = &moverExits;
        for (int i = 0; i < 3; ++i) s.StepAt({0, 0, 0});
        ASSERT_EQ(s.zoneHits.enter, 1) << c.name;
        c.remove(*s.mover, s.w);
        s.w.Tick(3);
        EXPECT_EQ(s.zoneHits.exit, 1) << c.name;
        EXPECT_EQ(s.zoneHits.stay, 2 + c.extraStays) << c.name;
        EXPECT_EQ(moverExits, c.moverExits) << c.name;
        EXPECT_EQ(s.w.app().Get<engine::PhysicsWorld>().stats().touchingPairs, 0u) << c.name;
    }
}

TEST(Triggers, SwitchingTheTriggerOffSendsExitToBothAndOnAgainEnters) {
    TriggerScene s(Mover::DynamicBody);
    for (int i = 0; i < 2; ++i) s.StepAt({0, 0, 0});
    auto* zoneCollider = s.zone.GetComponent<BoxCollider>();
    zoneCollider->SetEnabled(false);
    EXPECT_EQ(s.zoneHits.exit, 1);
    EXPECT_EQ(s.moverHits->exit, 1);
    s.w.Tick(2);
    zoneCollider->SetEnabled(true);
    s.w.Tick();
    EXPECT_EQ(s.zoneHits.enter, 2);
    EXPECT_EQ(s.moverHits->enter, 2);
}

TEST(Triggers, TwoStaticCollidersNeverReportButABodyOrControllerMakesItMove) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& hits = zone.Add<Contacts>();
    auto& wall = Box(w, "Wall", {5, 0, 0});
    auto& trigger = Box(w, "Other trigger", {5, 0, 5}, Vec3::one(), true);
    w.Tick();
    wall.transform().SetLocalPosition({0.5f, 0, 0});  // moved by game code, no body
    trigger.transform().SetLocalPosition({-0.5f, 0, 0});
    w.Tick(3);
    EXPECT_EQ(hits.enter, 0);
    wall.Add<Rigidbody>().isKinematic = true;  // now it is a moving collider
    w.Tick();
    EXPECT_EQ(hits.log, (std::vector<std::string>{"enter Wall"}));
    wall.SetActive(false);
    // A trigger below a controller moves with it.
    auto& player = w.Create("Player");
    player.transform().SetLocalPosition({0, 10, 0});
    player.Add<CharacterController>();
    trigger.transform().SetParent(&player.transform(), false);
    trigger.transform().SetLocalPosition({});
    w.Tick();
    player.GetComponent<CharacterController>()->Move({0, -10, 0});
    w.Tick();
    EXPECT_EQ(hits.enter, 3);  // the wall, then the controller's capsule and the trigger it carries
}

TEST(Triggers, AChildColliderOfABodyTellsTheBodysObjectToo) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone.Add<Contacts>();
    auto& body = w.Create("Body");
    body.transform().SetLocalPosition({5, 0, 0});
    body.Add<Rigidbody>().isKinematic = true;
    auto& bodyHits = body.Add<Contacts>();
    auto& hand = Ball(w, "Hand", {0, 0, 0}, 0.2f);
    hand.transform().SetParent(&body.transform(), false);
    auto& handHits = hand.Add<Contacts>();
    w.Tick();
    body.transform().SetLocalPosition({0, 0, 0});
    w.Tick();
    EXPECT_EQ(handHits.enter, 1);
    EXPECT_EQ(bodyHits.enter, 1);
    EXPECT_EQ(hand.GetComponent<Collider>()->attachedRigidbody(), body.GetComponent<Rigidbody>());
}

TEST(Collisions, ABallDroppedOnTheFloorEntersWithItsImpactSpeedStaysAndExits) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& floor = phystest::Floor(w);
    auto& floorHits = floor.Add<Contacts>();
    auto& ball = Ball(w, "Ball", {0, 2.5f, 0});
    auto& rb = ball.Add<Rigidbody>();
    auto& ballHits = ball.Add<Contacts>();
    float fastest = 0;
    for (int i = 0; i < 60 && ballHits.collisionEnter == 0; ++i) {
        w.Tick();
        if (ballHits.collisionEnter == 0) fastest = -rb.velocity.y;
    }
    ASSERT_EQ(ballHits.collisionEnter, 1);
    EXPECT_EQ(floorHits.collisionEnter, 1);
    EXPECT_GT(fastest, 5.5f);  // about sqrt(2 g 2)
    // The other's velocity minus mine: the floor sees the ball coming down, the ball sees the
    // floor coming up.
    EXPECT_NEAR(ballHits.enterRelativeVelocity.y, -floorHits.enterRelativeVelocity.y, 1e-4);
    EXPECT_GT(ballHits.enterRelativeVelocity.y, fastest * 0.9f);
    ASSERT_FALSE(ballHits.enterContacts.empty());
    EXPECT_NEAR(ballHits.enterContacts[0].y, 0, 0.08);  // halfway into the floor at most
    w.Tick(30);
    EXPECT_EQ(ballHits.collisionEnter, 1);
    EXPECT_EQ(floorHits.collisionStay, ballHits.collisionStay);
    EXPECT_GE(ballHits.collisionStay, 29);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05);  // resting on the floor
    ball.transform().SetLocalPosition({0, 5, 0});
    w.Tick();
    EXPECT_EQ(ballHits.collisionExit, 1);
    EXPECT_EQ(floorHits.collisionExit, 1);
    EXPECT_EQ(ballHits.log.back(), "collision-exit Floor");
}

TEST(IgnoreCollision, StopsContactsAndTriggerReportsUntilAllowedAgain) {
    test::TestWorld w(phystest::OneStepPerFrame());
    auto& floor = phystest::Floor(w);
    auto& zone = Box(w, "Zone", {0, 1, 0}, {2, 2, 2}, true);
    auto& zoneHits = zone.Add<Contacts>();
    auto& ball = Ball(w, "Ball", {0, 1, 0});
    ball.Add<Rigidbody>();
    auto& ballHits = ball.Add<Contacts>();
    auto* ballCollider = ball.GetComponent<Collider>();
    Physics::IgnoreCollision(*ballCollider, *floor.GetComponent<Collider>());
    Physics::IgnoreCollision(ballCollider, zone.GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*floor.GetComponent<Collider>(), *ballCollider));
    w.Tick(30);
    EXPECT_LT(ball.transform().position().y, -0.5f);  // fell through the floor
    EXPECT_EQ(ballHits.collisionEnter, 0);
    EXPECT_EQ(zoneHits.enter + ballHits.enter, 0);
    // Queries still see both.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0, -5, 0}, Vec3{0, 1, 0}, hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, ballCollider);
    // Allowed again: it stays away from the zone while falling, but lands in it when put back.
    Physics::IgnoreCollision(*ballCollider, *floor.GetComponent<Collider>(), false);
    Physics::IgnoreCollision(*ballCollider, *zone.GetComponent<Collider>(), false);
    ball.transform().SetLocalPosition({0, 1.5f, 0});
    ball.GetComponent<Rigidbody>()->velocity = {};
    w.Tick(40);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05);
    EXPECT_EQ(ballHits.collisionEnter, 1);
    EXPECT_EQ(zoneHits.enter, 1);
    // The ignore holds across switching a collider off and on.
    Physics::IgnoreCollision(*ballCollider, *zone.GetComponent<Collider>());
    zone.GetComponent<Collider>()->SetEnabled(false);
    zone.GetComponent<Collider>()->SetEnabled(true);
    w.Tick(3);
    EXPECT_EQ(zoneHits.enter, 1);
}

namespace {
// At the first enter, switches off (or destroys at once) every mover, the one entering and the
// one whose enter is due next in the same step.
struct Bouncer : Behaviour {
    bool destroy = false;
    std::vector<GameObject*> movers;
    void OnTriggerEnter(Collider&) {
        auto all = std::move(movers);
        for (GameObject* m : all) {
            if (destroy)
                m->world()->DestroyImmediate(*m);
            else
                m->GetComponent<Collider>()->SetEnabled(false);
        }
    }
};
struct EnterCounter : Behaviour {
    int* enters = nullptr;
    void OnTriggerEnter(Collider&) { ++*enters; }
};
}  // namespace

TEST(Triggers, HandlersThatRemoveOtherCollidersLeaveOneEnterAndOneExit) {
    for (bool destroy : {false, true}) {
        test::TestWorld w(phystest::OneStepPerFrame());
        auto& zone = Box(w, "Zone", {0, 0, 0}, {4, 2, 2}, true);
        auto& zoneHits = zone.Add<Contacts>();
        auto& bouncer = zone.Add<Bouncer>();
        bouncer.destroy = destroy;
        int moverEnters = 0, moverExits = 0;
        for (float x : {-1.f, 1.f}) {
            auto& m = Ball(w, x < 0 ? "First" : "Second", {x, 5, 0}, 0.25f);
            m.Add<Rigidbody>().isKinematic = true;
            m.Add<EnterCounter>().enters = &moverEnters;
            m.Add<ExitCounter>().exits = &moverExits;
            bouncer.movers.push_back(&m);
        }
        w.Tick();
        for (auto* m : bouncer.movers) {
            Vec3 at = m->transform().localPosition();
            at.y = 0;  // both arrive in one step
            m->transform().SetLocalPosition(at);
        }
        w.Tick(3);
        // The first enter throws both out: the second's enter, due in the same step, never comes.
        EXPECT_EQ(zoneHits.enter, 1) << destroy;
        EXPECT_EQ(zoneHits.exit, 1) << destroy;
        EXPECT_EQ(zoneHits.stay, 0) << destroy;
        // The trigger hears first; the movers were gone before their turn, so they hear nothing,
        // not even an exit.
        EXPECT_EQ(moverEnters, 0) << destroy;
        EXPECT_EQ(moverExits, 0) << destroy;
        EXPECT_EQ(w.app().Get<engine::PhysicsWorld>().stats().touchingPairs, 0u) << destroy;
    }
}

namespace {
// Switches the other collider off on its third stay.
struct Evictor : Behaviour {
    int stays = 0;
    void OnTriggerStay(Collider& other) {
        if (++stays == 3) other.SetEnabled(false);
    }
};
}  // namespace

TEST(Triggers, SwitchingOffDuringAStayEndsWithOneExitOnEachSideAndNoStayAfter) {
    TriggerScene s(Mover::KinematicBody);
    s.zone.Add<Evictor>();
    for (int i = 0; i < 6; ++i) s.StepAt({0, 0, 0});
    EXPECT_EQ(s.zoneHits.stay, 3);
    EXPECT_EQ(s.zoneHits.exit, 1);
    EXPECT_EQ(s.moverHits->stay, 2);  // its third stay would come after its exit
    EXPECT_EQ(s.moverHits->exit, 1);
    EXPECT_EQ(s.moverHits->log.back(), "exit Zone");
}

TEST(Triggers, SleepingBodiesAreSeenByTriggersThatAppearOrMoveAroundThem) {
    test::TestWorld w(phystest::OneStepPerFrame());
    phystest::Floor(w);
    auto& ball = Ball(w, "Ball", {0, 0.5f, 0});
    auto& rb = ball.Add<Rigidbody>();
    w.Tick(200);
    ASSERT_TRUE(rb.IsSleeping());
    auto& zone = Box(w, "Zone", {0, 0.5f, 0}, {2, 2, 2}, true);
    auto& hits = zone.Add<Contacts>();
    w.Tick(5);
    EXPECT_EQ(hits.enter, 1);
    EXPECT_EQ(hits.stay, 4);  // asleep, and still inside
    EXPECT_TRUE(rb.IsSleeping());
    zone.transform().SetLocalPosition({10, 0.5f, 0});
    w.Tick(2);
    EXPECT_EQ(hits.exit, 1);
    EXPECT_EQ(hits.stay, 4);
}

TEST(Triggers, ShapesRidingOnOneBodyDoNotReportEachOther) {
    test::TestWorld w(phystest::OneStepPerFrame());
    Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& body = Ball(w, "Body", {5, 0, 0}, 0.5f);
    body.Add<Rigidbody>().isKinematic = true;
    auto& aura = Ball(w, "Aura", {5, 0, 0}, 1.5f, true);  // a trigger around its own body
    aura.transform().SetParent(&body.transform());
    auto& auraHits = aura.Add<Contacts>();
    w.Tick(2);
    EXPECT_TRUE(auraHits.log.empty());
    body.transform().SetLocalPosition({2, 0, 0});
    w.Tick();
    EXPECT_EQ(auraHits.log, (std::vector<std::string>{"enter Zone"}));
}

namespace {
// Hears stays only: the pairs it sits on are told of them, others need not be.
struct StayCounter : Behaviour {
    int stays = 0, collisionStays = 0;
    void OnTriggerStay(Collider&) { ++stays; }
    void OnCollisionStay(const Collision&) { ++collisionStays; }
};
struct EdgesOnly : Behaviour {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) { ++enters; }
    void OnTriggerExit(Collider&) { ++exits; }
};
}  // namespace

// Stays go only to the sides that handle them; one that gains a handler while its pair is
// touching hears the very next stay, whichever object of the pair it lands on.
TEST(Triggers, AStayHandlerAddedWhileInsideHearsTheNextStays) {
    enum class On { Zone, Collider, ItsBody };
    const struct {
        On on;
        const char* name;
    } cases[] = {{On::Zone, "the trigger's object"},
                 {On::Collider, "the collider's object"},
                 {On::ItsBody, "the object of the body the collider rides on"}};
    for (const auto& c : cases) {
        test::TestWorld w(phystest::OneStepPerFrame());
        auto& zone = Box(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto& edges = zone.Add<EdgesOnly>();
        auto& body = w.Create("Body");
        body.Add<Rigidbody>().isKinematic = true;
        auto& hand = Ball(w, "Hand", {0, 0, 0}, 0.2f);
        hand.transform().SetParent(&body.transform(), false);
        w.Tick(3);  // the enter, then stays nobody handles
        GameObject& on = c.on == On::Zone ? zone : c.on == On::Collider ? hand : body;
        auto& late = on.Add<StayCounter>();
        w.Tick(4);
        EXPECT_EQ(late.stays, 4) << c.name;
        body.transform().SetLocalPosition({6, 0, 0});
        w.Tick();
        EXPECT_EQ(late.stays, 4) << c.name;
        EXPECT_EQ(edges.enters, 1) << c.name;
        EXPECT_EQ(edges.exits, 1) << c.name;
    }
}

TEST(Collisions, AStayHandlerAddedToARestingBallHearsEveryStepFromThen) {
    test::TestWorld w(phystest::OneStepPerFrame());
    phystest::Floor(w);
    auto& ball = Ball(w, "Ball", {0, 0.6f, 0});
    ball.Add<Rigidbody>();
    w.Tick(20);
    auto& late = ball.Add<StayCounter>();
    w.Tick(10);
    EXPECT_EQ(late.collisionStays, 10);
    EXPECT_EQ(late.stays, 0);
}
