// The poltergeist zone: set off once by its activator, it floats its bodies, throws them at the
// activator's head and gives them back their own drag and gravity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/haunted/ParanormalZone.h"
#include "support/Game.h"
#include "support/Scenes.h"

using namespace engine;
using game::ParanormalZone;

namespace {

// Runs a zone that floats, throws and releases bodies inside a small physics room, and judges it
// by body state and by a time-stamped list of events. A test adds its crates, lets Zone() wire the
// listeners and tick once, then uses Enter(), which calls the trigger handler directly instead of
// walking the player in. From there simulated time drives the phases: enter at 0 s, float at 0.5,
// throw at 2.5, fall at 3.5. The collecting test wires the component by hand, because its mask and
// bound must be set before activation.
constexpr double kFrame = test::kFrame;

// A room: a floor, a 6 x 4 x 6 trigger zone at the origin, crates on the floor inside it (and
// one outside), the player standing outside.
struct Room {
    test::TestWorld w = test::CodeWorld();
    GameObject& floor = phystest::Floor(w);
    GameObject& zoneObj = phystest::Box(w, "Zone", {0, 2, 0}, {6, 4, 6}, true);
    GameObject& player = phystest::Box(w, "Player", {0, 1, -8}, {0.6f, 2, 0.6f});
    GameObject& stranger = phystest::Box(w, "Stranger", {5, 1, -8}, {0.6f, 2, 0.6f});
    std::vector<Rigidbody*> crates;
    ParanormalZone* zone = nullptr;
    // What happened and the world time at which it did, in the order raised; the listeners set up
    // in Zone() append here.
    std::vector<std::pair<std::string, double>> events;

    Room() { player.tag = "Player"; }
    Rigidbody& Crate(const std::string& name, Vec3 at, int layer = 0) {
        GameObject& g = phystest::Box(w, name, at, {0.4f, 0.4f, 0.4f}, false, layer);
        auto& b = g.Add<Rigidbody>();
        // Both values differ from the 2 that the zone sets while floating, so a body that got its
        // own drag back can be told from one that did not.
        b.drag = 0.37f;
        b.angularDrag = 0.11f;
        crates.push_back(&b);
        return b;
    }
    ParanormalZone& Zone(bool automatic) {
        // The component is added while its object is inactive, so the flag and the listeners are
        // in place before it first becomes active. The tick at the end then gives it its first
        // frame.
        zoneObj.SetActive(false);
        zone = &zoneObj.Add<ParanormalZone>();
        zone->getBodiesAutomaticaly = automatic;
        // The listeners keep this Room's address, so a Room must stay where it was built. The text
        // is a literal, so holding the bare pointer is enough.
        auto note = [this](const char* what) {
            return [this, what] { events.push_back({what, w.time()}); };
        };
        zone->onPlayerEnter.AddListener(note("enter"));
        zone->onStartEffect.AddListener(note("float"));
        zone->onStartMoveToPlayer.AddListener(note("throw"));
        zone->onFinishMoveToPlayer.AddListener(note("fall"));
        zoneObj.SetActive(true);
        w.Tick();
        return *zone;
    }
    // Hands the collider straight to the handler, so no overlap is needed and the visitor may
    // stand anywhere. The zone pointer is null until Zone() has run or a test has set it.
    void Enter(GameObject& who) { zone->OnTriggerEnter(*who.GetComponent<Collider>()); }
    // A body destroyed since it was listed reads as "(gone)" and is not dereferenced.
    std::vector<std::string> bodyNames() {
        std::vector<std::string> out;
        for (auto& b : zone->bodies) out.push_back(b ? b->gameObject().name : "(gone)");
        return out;
    }
};

TEST(ParanormalZone, FloatsHoversThrowsAtTheHeadAndLetsFallOnce) {
    Room r;
    Rigidbody& a = r.Crate("A", {-1, 0.2f, 0});
    Rigidbody& b = r.Crate("B", {1.5f, 0.2f, 1});
    r.w.RunFor(0.5);  // the crates settle on the floor
    ParanormalZone& z = r.Zone(false);
    // The list is filled after the zone's first tick, so the zone has to read it at the entry or
    // later, not when it starts.
    z.bodies = {&a, &b};
    // Taken after the crates have settled, so the rise below is measured from each crate's own
    // resting height.
    Vec3 startA = a.position(), startB = b.position();
    double t0 = r.w.time();
    r.Enter(r.player);
    EXPECT_TRUE(z.wasTriggered);

    // Just past the 0.5 s delay: by now gravity is off and both kinds of drag are 2.
    r.w.RunFor(0.6);
    EXPECT_FALSE(a.useGravity);
    EXPECT_FLOAT_EQ(a.drag, 2);
    EXPECT_FLOAT_EQ(b.angularDrag, 2);
    r.w.RunFor(1.8);  // hovering, 2.4 s in
    for (auto [body, start] : {std::pair{&a, startA}, std::pair{&b, startB}}) {
        SCOPED_TRACE(body->gameObject().name);
        float rise = body->position().y - start.y;
        EXPECT_GE(rise, 0.9f);
        EXPECT_LE(rise, 2.1f);
        EXPECT_LT(body->velocity.magnitude(), 1.0f) << "settled at its hover point";
        EXPECT_GT(body->angularVelocity.magnitude(), 0.0f);
    }
    r.w.RunFor(0.2);  // thrown at 2.5 s
    Vec3 head = r.player.transform().position() + Vec3::up() * z.verticalTargetShift;
    for (Rigidbody* body : {&a, &b}) {
        Vec3 to = head - body->position();
        // The dot product over both lengths is the cosine of the angle between flight and target;
        // 0.95 allows about 18 degrees. The direction is taken from where the body is now, 0.1 s
        // into its flight.
        EXPECT_GT(Vec3::Dot(body->velocity, to) / (body->velocity.magnitude() * to.magnitude()),
                  0.95f)
            << body->gameObject().name << " flies at the head";
    }
    r.w.RunFor(1.1);  // released at 3.5 s
    for (Rigidbody* body : {&a, &b}) {
        EXPECT_TRUE(body->useGravity);
        // Compared exactly, since the saved value has to come back unchanged, not merely close.
        EXPECT_EQ(body->drag, 0.37f);
        EXPECT_EQ(body->angularDrag, 0.11f);
    }
    // A second entry, and anyone else's, starts nothing.
    r.Enter(r.player);
    r.Enter(r.stranger);
    // Longer than one full run of 3.5 s, so an effect wrongly started again would have added all
    // its events by the check.
    r.w.RunFor(4);
    std::vector<std::string> kinds;
    for (auto& [what, at] : r.events) kinds.push_back(what);
    EXPECT_EQ(kinds, (std::vector<std::string>{"enter", "float", "throw", "fall"}));
    ASSERT_EQ(r.events.size(), 4u);
    const double at[] = {0, 0.5, 2.5, 3.5};
    for (size_t i = 0; i < 4; ++i) {
        // Times count from the entry. An event may be early only by rounding error and late by two
        // frames, since a delay is noticed on a frame and not between frames.
        EXPECT_GE(r.events[i].second - t0, at[i] - 1e-6) << r.events[i].first;
        EXPECT_LE(r.events[i].second - t0, at[i] + 2 * kFrame) << r.events[i].first;
    }
    EXPECT_LT(a.position().y, 0.5f) << "fallen again";
}

TEST(ParanormalZone, OnlyTheActivatorsTagSetsItOff) {
    struct Case {
        const char* tag;
        const char* who;
        bool fires;
    };
    // The two tags are crossed with the two visitors, so neither a fixed "Player" tag nor a test
    // of the object's name would pass all four.
    for (Case c : {Case{"Player", "Stranger", false}, Case{"Player", "Player", true},
                   Case{"Ghost", "Player", false}, Case{"Ghost", "Stranger", true}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.who);
        Room r;
        r.stranger.tag = "Ghost";
        ParanormalZone& z = r.Zone(false);
        // Set after the zone has started, so the tag must be compared at the entry.
        z.activatorTag = c.tag;
        r.Enter(std::string(c.who) == "Player" ? r.player : r.stranger);
        // Ends before the float at 0.5 s, so an accepted entry has raised exactly one event,
        // "enter".
        r.w.RunFor(0.1);
        EXPECT_EQ(z.wasTriggered, c.fires);
        EXPECT_EQ(r.events.size(), c.fires ? 1u : 0u);
    }
}

TEST(ParanormalZone, AnEmptyZoneKeepsItsTimingAndALostBodyIsSkipped) {
    struct Case {
        const char* name;
        int crates;
        bool destroyOne;
    };
    for (Case c : {Case{"empty", 0, false}, Case{"one destroyed mid-flight", 2, true}}) {
        SCOPED_TRACE(c.name);
        Room r;
        for (int i = 0; i < c.crates; ++i) r.Crate("C" + std::to_string(i), {float(i), 0.2f, 0});
        ParanormalZone& z = r.Zone(false);
        for (Rigidbody* b : r.crates) z.bodies.emplace_back(b);
        double t0 = r.w.time();
        r.Enter(r.player);
        r.w.RunFor(1.5);
        // At 1.5 s the crates are hovering, so the zone still has to throw and release a list with
        // one dead entry. The raw pointer crates[0] must not be read after this; the checks below
        // use crates[1].
        if (c.destroyOne) Destroy(r.crates[0]->gameObject());
        r.w.RunFor(3);
        ASSERT_EQ(r.events.size(), 4u);
        EXPECT_NEAR(r.events[1].second - t0, 0.5, 2 * kFrame);
        EXPECT_NEAR(r.events[2].second - t0, 2.5, 2 * kFrame);
        EXPECT_NEAR(r.events[3].second - t0, 3.5, 2 * kFrame);
        // Skipping the lost body has to be silent as well: a logged error fails the test.
        EXPECT_EQ(r.w.log().ErrorCount(), 0u) << test::LogText(r.w.log());
        if (c.destroyOne) {
            EXPECT_TRUE(r.crates[1]->useGravity);
            EXPECT_EQ(r.crates[1]->drag, 0.37f);
        }
    }
}

TEST(ParanormalZone, TheThrowGrowsWithTheDistanceToTheHead) {
    Room r;
    Rigidbody& nearBody = r.Crate("Near", {0, 0.2f, -2});
    Rigidbody& farBody = r.Crate("Far", {0, 0.2f, 2.5f});
    r.w.RunFor(0.3);
    ParanormalZone& z = r.Zone(false);
    z.bodies = {&nearBody, &farBody};
    // No rise and no pull: the bodies rest weightless where they are until the throw.
    z.floatingMinHeight = z.floatingMaxHeight = 0;
    z.floatingSpeed = 0;
    // Equal limits leave a single possible gain, 4, so the expected speed is 4 times the distance.
    z.minMoveToPlayerSpeed = z.maxMoveToPlayerSpeed = 4;
    r.Enter(r.player);
    while (r.events.size() < 3) r.w.Tick();
    // The third event is the throw, so the loop has stopped in the frame that raised it and the
    // offsets are measured from where the throw began.
    Vec3 head = r.player.transform().position() + Vec3::up() * z.verticalTargetShift;
    Vec3 toNear = head - nearBody.position(), toFar = head - farBody.position();
    r.w.RunFor(0.05);  // a fixed step has applied the throw
    for (auto [body, to] : {std::pair{&nearBody, toNear}, std::pair{&farBody, toFar}}) {
        SCOPED_TRACE(body->gameObject().name);
        Vec3 v = body->velocity;
        EXPECT_GT(Vec3::Dot(v, to) / (v.magnitude() * to.magnitude()), 0.99f);
        // The velocity change is the gain times the distance, less a few frames of drag.
        EXPECT_NEAR(v.magnitude() / (4 * to.magnitude()), 1, 0.15);
    }
    // Both crates have the same drag, so its loss largely cancels in the ratio and 0.05 is enough
    // where the single speeds need 0.15. Horizontally the crates are 6 and 10.5 units from the
    // player; a throw of fixed speed would give a ratio of 1.
    EXPECT_NEAR(farBody.velocity.magnitude() / nearBody.velocity.magnitude(),
                toFar.magnitude() / toNear.magnitude(), 0.05);
}

TEST(ParanormalZone, ABodyListedTwiceGetsItsOwnDragBack) {
    Room r;
    Rigidbody& a = r.Crate("A", {0, 0.2f, 0});
    r.w.RunFor(0.3);
    ParanormalZone& z = r.Zone(true);  // collects A, and A is listed in the scene too
    // The same body now has two entries. If the second saved its drag after the first had begun to
    // float, it would record 2 and could write that over the real 0.37 on release.
    z.bodies.insert(z.bodies.begin(), Ref<Rigidbody>(&a));
    ASSERT_EQ(r.bodyNames(), (std::vector<std::string>{"A", "A"}));
    r.Enter(r.player);
    r.w.RunFor(4);
    EXPECT_EQ(a.drag, 0.37f);
    EXPECT_EQ(a.angularDrag, 0.11f);
    EXPECT_TRUE(a.useGravity);
}

TEST(ParanormalZone, CollectsTheBodiesInsideItsBoxOrSphereOnItsLayers) {
    struct Case {
        const char* name;
        const char* bound;  // "box", "sphere", "capsule", "none"
        // Bit n selects layer n. 0x7FFFFFFF holds bits 0 to 30 and so leaves out layer 31; 1 holds
        // layer 0 alone, which drops "Rotated" on layer 3.
        uint32_t mask;
        std::vector<std::string> bodies;
        bool error;
    };
    const Case cases[] = {
        // "LastLayer" lies inside every bound, on layer 31.
        {"its own box, scaled and turned", "box", 0x7FFFFFFFu, {"In", "Rotated"}, false},
        {"a sphere", "sphere", 0x7FFFFFFFu, {"In"}, false},
        {"only layer 0", "box", 1u, {"In"}, false},
        {"a capsule", "capsule", 0x7FFFFFFFu, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        // The zone object is scaled 2 x 1 x 1 and turned 45 degrees: its 6 x 4 x 6 box then
        // covers 12 units along its own x.
        r.zoneObj.transform().SetLocalScale({2, 1, 1});
        r.zoneObj.transform().SetLocalRotation(Quat::Euler(0, 45, 0));
        r.Crate("In", {0, 0.2f, 0});
        // Five units along the zone's own x, about 3.54 along each of world x and z. Without the
        // scale the box ends at 3 along its x, and without the turn it ends at 3 in z, so only a
        // search that honours both finds this crate.
        r.Crate("Rotated", Quat::Euler(0, 45, 0) * Vec3{5, 0, 0} + Vec3{0, 0.2f, 0}, 3);
        // Turned into the zone's axes this lies about 4.24 along z, beyond the box's half depth of
        // 3.
        r.Crate("Outside", {0, 0.2f, 6});
        r.Crate("LastLayer", {0.5f, 0.2f, 0.5f}, 31);
        phystest::Box(r.w, "Static", {-0.5f, 0.2f, -0.5f}, {0.3f, 0.3f, 0.3f});  // no body
        r.w.RunFor(0.2);
        Collider* bound = r.zoneObj.GetComponent<Collider>();
        if (std::string(c.bound) != "box") {
            GameObject& holder = r.w.Create("Bound");
            if (std::string(c.bound) == "sphere") {
                auto& s = holder.Add<SphereCollider>();
                s.radius = 1;  // x2 by the zone's largest scale: reaches "In" only
                s.isTrigger = true;
                bound = &s;
            } else {
                bound = &holder.Add<CapsuleCollider>();
            }
        }
        r.zoneObj.SetActive(false);
        auto& z = r.zoneObj.Add<ParanormalZone>();
        // Set by hand because Zone() is not used here: it would activate the zone before the mask
        // and bound are in place.
        r.zone = &z;
        z.autodetectionMask = c.mask;
        // In the box case the field stays unset, so the zone has to fall back on its own collider.
        if (bound != r.zoneObj.GetComponent<Collider>()) z.autoSearchCollider = bound;
        r.zoneObj.SetActive(true);
        r.w.Tick();
        auto names = r.bodyNames();
        // The order of collection is not part of the rule, so the names are sorted before
        // comparing.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.bodies);
        EXPECT_EQ(
            test::LogText(r.w.log()).find(ParanormalZone::kWrongCollider) != std::string::npos,
            c.error);
    }
}

}  // namespace
