// The monster door, the scare door and the automatic door with its block events.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/doors/MonsterEventDoors.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using doortest::DoorWorld;

namespace {

// Tests three doors that react to more than the handle, each through a fixture built on DoorWorld.
// The base is constructed first, so the member initialisers can already add the door to its hinge
// and create objects; the constructor bodies then link the fields and run the first frame.
// MonsterDoor moves tagged bodies through a trigger zone, ScareDoor samples a timed sequence of
// flashes, and AutoDoor sends block events by name. Most checks come in pairs, just before and
// just after a change is due.
struct MonsterDoor : DoorWorld {
    game::DoorMonstrOpen& door = hinge.AddComponent<game::DoorMonstrOpen>();
    GameObject& monster = Walker("Monster", "Monstr");
    GameObject& player = Walker("Player", "Player");

    MonsterDoor() {
        // The zone reaches 2 units from the hinge in x and z. Being a trigger, it is ignored by
        // the ray in Blocked(), which would otherwise report a blocked doorway even with the door
        // open.
        auto& zone = hinge.Add<BoxCollider>();
        zone.isTrigger = true;
        zone.size = {4, 2, 4};
        zone.center = {0, 1, 0};
        Link(door);
        w.Tick();
    }
    // Used by the member initialisers, so it may touch only what the base has already built. The
    // body starts far outside the zone, and being kinematic without gravity it stays where Place
    // puts it.
    GameObject& Walker(const char* name, const char* tag) {
        GameObject& g = phystest::Ball(w, name, {20, 1, 20}, 0.25f);
        g.tag = tag;
        auto& rb = g.Add<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = true;
        return g;
    }
    void Place(GameObject& g, Vec3 at) {
        g.transform().SetLocalPosition(at);
        // Two frames, one physics step each, let the trigger notice the new position and the door
        // react before the caller checks.
        w.Tick(2);
    }
};

TEST(DoorMonstrOpen, AMonsterOpensItWalkingInAndClosesItOneSecondAfterLeaving) {
    MonsterDoor d;
    // Inside the zone, since 1.5 is within its reach of 2, but to the side of the ray at x 0.5, so
    // the body does not count as a blocked doorway.
    d.Place(d.monster, {1.5f, 1, -1.5f});
    EXPECT_EQ(d.Played("animation-played", "open"), 1);
    d.RunFor(1.2);
    EXPECT_FALSE(d.door.dclosed);
    EXPECT_FALSE(DoorWorld::Blocked());
    d.Place(d.monster, {20, 1, 20});
    // With the two frames in Place this is 0.94 s after the monster left; the next step makes it
    // 1.24 s, so the close is pinned to about 1 s.
    d.RunFor(0.9);
    EXPECT_EQ(d.Played("animation-played", "close"), 0);
    d.RunFor(0.3);
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    d.RunFor(1.2);
    EXPECT_TRUE(d.door.dclosed);
    EXPECT_TRUE(DoorWorld::Blocked());
    EXPECT_FALSE(d.portal.open);
}

// The zone sees the player just as it sees the monster; only the tag differs, so this proves that
// the door looks at the tag on both entering and leaving.
TEST(DoorMonstrOpen, OthersNeitherOpenNorCloseIt) {
    MonsterDoor d;
    d.Place(d.player, {1.5f, 1, -1.5f});
    d.RunFor(2);
    EXPECT_EQ(d.Played("animation-played", "open"), 0);
    EXPECT_TRUE(d.door.dclosed);

    d.door.opendoor();  // opened by the player's handle
    d.RunFor(1.2);
    d.Place(d.player, {20, 1, 20});
    // Ends about 3 s after the opening, well before the automatic close, so a close seen here
    // could only come from the player leaving.
    d.RunFor(2);
    EXPECT_EQ(d.Played("animation-played", "close"), 0) << "the player leaving closes nothing";
    EXPECT_FALSE(d.door.dclosed);
}

TEST(DoorMonstrOpen, AMonsterLeavingWhileItOpensLeavesItToTheAutomaticClose) {
    MonsterDoor d;
    d.Place(d.monster, {1.5f, 1, -1.5f});
    // The monster is gone after two frames, while dclosed is still true. Leaving then starts no
    // close, and the door depends on its 10 s wait alone.
    d.Place(d.monster, {20, 1, 20});  // still opening
    d.RunFor(3);
    EXPECT_EQ(d.Played("animation-played", "close"), 0);
    EXPECT_FALSE(d.door.dclosed);
    d.RunFor(9.5);  // 10 s after the opening ended
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    EXPECT_TRUE(d.door.dclosed);
}

struct ScareDoor : DoorWorld {
    game::DoorSobitiya& door = hinge.AddComponent<game::DoorSobitiya>();
    Camera& cam1 = w.Create("Camera1").Add<Camera>();
    Camera& cam2 = w.Create("Camera2").Add<Camera>();
    GameObject& ispug = w.Create("Ispug");
    GameObject& hum = w.Create("SaundGHUM");
    GameObject& horror1 = w.Create("Horror1");
    AudioSource& sting = w.Create("Sting").Add<AudioSource>();

    ScareDoor() {
        Link(door);
        door.Camera1 = &cam1;
        door.Camera2 = &cam2;
        door.Ispug = &ispug;
        door.SaundGHUM = &hum;
        door.Horror1 = &horror1;
        door.SaundObjectPlay = &sting;
        door.SaundPlay = &test::AddClip(w.app(), "scream");
        door.volume = 0.9f;
        // Puts the scene in the state that Clear() describes, which the first sample expects.
        ispug.SetActive(false);
        hum.SetActive(false);
        sting.playOnAwake = false;
        w.Tick();
    }
    // Not the opposite of Clear(): a mixed state, such as one camera off and the other on, fails
    // both, so a half-applied step is caught at either kind of sample.
    bool Flashing() {
        return !cam1.enabled() && !cam2.enabled() && ispug.activeSelf() && hum.activeSelf();
    }
    bool Clear() {
        return cam1.enabled() && cam2.enabled() && !ispug.activeSelf() && !hum.activeSelf();
    }
};

TEST(DoorSobitiya, TheFirstOpeningFlashesThreeTimesThenStings) {
    ScareDoor d;
    d.door.opendoor();
    // Samples in the middle of each step of the scare, from the opening.
    const struct {
        double at;
        bool flashing;
    } steps[] = {{1.9, false}, {2.07, true}, {2.22, false}, {2.37, true},
                 {2.6, false}, {2.95, true}, {3.4, false}};
    double now = 0;
    for (auto& s : steps) {
        // The times in the table count from the opening, so each run covers only the gap to the
        // next sample, for example 2.07 - 1.9 = 0.17 s.
        d.RunFor(s.at - now);
        now = s.at;
        EXPECT_EQ(s.flashing ? d.Flashing() : d.Clear(), true) << "at " << s.at;
    }
    EXPECT_FALSE(d.horror1.activeSelf());
    EXPECT_EQ(d.Played("sound-played", "scream x0.9"), 1);
    // The flag is spent by the scare, which is why later openings play none.
    EXPECT_FALSE(d.door.sobitiya);
}

TEST(DoorSobitiya, TheScarePlaysOnceAndRunsOnWhenTheDoorClosesDuringIt) {
    ScareDoor d;
    d.door.opendoor();
    d.RunFor(1.2);
    // At 1.2 s the door is open, so this call closes it. The scare has begun its wait but shown
    // nothing yet.
    d.door.opendoor();  // closed before the first flash
    d.RunFor(2.5);
    EXPECT_TRUE(d.door.dclosed);
    EXPECT_FALSE(d.horror1.activeSelf()) << "the scare ran on";
    EXPECT_EQ(d.Played("sound-played", "scream x0.9"), 1);
    // Switched on again so that a second scare, which would switch it off, could be seen.
    d.horror1.SetActive(true);
    d.door.opendoor();
    d.RunFor(4);
    EXPECT_TRUE(d.horror1.activeSelf()) << "no second scare";
    EXPECT_EQ(d.Played("sound-played", "scream x0.9"), 1);
}

// The blocker is separate from the door's leaf, so the tests can watch it being switched without
// regard to the motion.
struct AutoDoor : DoorWorld {
    game::DoorOpenAvtomativa& door = hinge.AddComponent<game::DoorOpenAvtomativa>();
    GameObject& blocker = w.Create("DoorCloseOBJ");
    AutoDoor() {
        Link(door);
        door.DoorCloseOBJ = &blocker;
        blocker.SetActive(false);
        w.Tick();
    }
};

TEST(DoorOpenAvtomativa, StaysOpenUntilABlockEventClosesItThenClosesByItself) {
    struct Case {
        const char* event;
        bool blockerShown;
    } cases[] = {{"DoorAvtoBlock", true}, {"DoorAvtoBlock2", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.event);
        AutoDoor d;
        // Starts opposite to the expected result, so both events must really change it:
        // DoorAvtoBlock shows the blocker and DoorAvtoBlock2 hides it.
        d.blocker.SetActive(!c.blockerShown);
        d.door.opendoor();
        // Far beyond the 11 s at which other members would start to close.
        d.RunFor(20);
        EXPECT_FALSE(d.door.dclosed) << "no automatic close while auto is set";
        d.hinge.SendMessage(c.event);
        // The event acts after a delay: nothing has changed at 0.6 s and everything has at 0.8 s.
        d.RunFor(0.6);
        EXPECT_EQ(d.Played("animation-played", "close"), 0);
        EXPECT_EQ(d.blocker.activeSelf(), !c.blockerShown);
        d.RunFor(0.2);
        EXPECT_EQ(d.blocker.activeSelf(), c.blockerShown);
        // The field is described as "auto", a C++ keyword, hence the trailing underscore in the
        // member. Once it is false, the usual 10 s close applies.
        EXPECT_FALSE(d.door.auto_);
        d.RunFor(1.2);
        EXPECT_TRUE(d.door.dclosed);
        d.door.opendoor();
        d.RunFor(1.2);
        // 11.7 s after the opening: 1 s of clip and 10 s of wait, with the close just started. The
        // first of the two closes came from the block event.
        d.RunFor(10.5);
        EXPECT_EQ(d.Played("animation-played", "close"), 2) << "now it closes after 10 s";
    }
}

// The event does not look at dclosed first, so a closed door plays its closing sound and clip
// again and ends up closed as before.
TEST(DoorOpenAvtomativa, ABlockOnAClosedDoorPlaysTheCloseOnceMore) {
    AutoDoor d;
    d.hinge.SendMessage("DoorAvtoBlock");
    d.RunFor(2);
    EXPECT_EQ(d.Played("sound-played", "slam x0.75"), 1);
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    EXPECT_TRUE(d.door.dclosed);
}

}  // namespace
