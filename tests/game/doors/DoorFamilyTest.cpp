// The door family and the monster, event and automatic doors: fields per member, the motion
// with its handles, sounds and portal, the door as an obstacle, the automatic close under its
// name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/doors/MonsterEventDoors.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using doortest::DoorWorld;

namespace {

// Runs one shared set of checks over a table of ten door components, then a few checks on single
// members. Each row adds its component to the hinge of a fresh DoorWorld and states what sets that
// member apart: its described fields, the handles it switches off, whether it closes by itself and
// whether it drives the portal. The tests open and close the door, move simulated time forward,
// and read back dclosed, a ray through the doorway, and the trace of sounds and clips played.
// Because the trace only grows within a world, the counts are totals since that world was built.
struct DoorCase {
    const char* name;
    std::function<game::DoorFields&(GameObject&)> add;
    std::vector<std::string> fields;   // described, in order
    std::vector<const char*> handles;  // switched off while moving
    bool autoCloses;                   // closes by itself 10 s after opening
    bool portal;
};

// Gives one plain function per door type, so a table row can hold it in its std::function. It
// returns the shared base, which is all the table-driven tests need, so T must derive from
// game::DoorFields.
template <class T>
game::DoorFields& Add(GameObject& g) {
    return g.AddComponent<T>();
}

// Cases() reads this while building its own static table. That table is built on the first call
// from a test body, after namespace constants are ready.
const std::vector<std::string> kSounds = {"openSound", "closeSound", "openvolum", "closevolum"};
// Takes both lists by value, so kSounds is copied and never altered. Calls are nested where names
// follow the sounds: Fields(Fields(head, kSounds), {"OccluBox"}) yields head, the four sound
// names, then OccluBox.
std::vector<std::string> Fields(std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The autoclose field and the autoCloses flag are separate facts. DoorOpenAvtomativa describes the
// field but has the flag false, because its auto setting holds the door open until a block event.
const std::vector<DoorCase>& Cases() {
    static const std::vector<DoorCase> cases = {
        {"DoorOpenAuto",
         Add<game::DoorOpenAuto>,
         Fields({"DoorAnimationRoot", "DoorOFFpicap1", "DoorOpen", "DoorClose", "dclosed",
                 "autoclose"},
                kSounds),
         {"Handle1"},
         true,
         false},
        {"DoorOpenGLuk",
         Add<game::DoorOpenGLuk>,
         Fields(Fields({"DoorAnimationRoot", "DoorOpen", "DoorClose", "dclosed", "autoclose"},
                       kSounds),
                {"OccluBox"}),
         {},
         true,
         true},
        {"DoorOpenOclusion",
         Add<game::DoorOpenOclusion>,
         Fields(Fields({"DoorAnimationRoot", "DoorOFFpicap", "DoorOpen", "DoorClose", "dclosed",
                        "autoclose"},
                       kSounds),
                {"OccluBox"}),
         {"Handle"},
         true,
         true},
        {"DoorOpenToo",
         Add<game::DoorOpenToo>,
         Fields({"DoorAnimationRoot", "DoorOFFpicap1", "DoorOFFpicap2", "DoorOpen", "DoorClose",
                 "dclosed", "autoclose"},
                kSounds),
         {"Handle1", "Handle2"},
         true,
         false},
        {"DoorOpenTooOcl",
         Add<game::DoorOpenTooOcl>,
         Fields(Fields({"DoorAnimationRoot", "DoorOFFpicap1", "DoorOFFpicap2", "DoorOpen",
                        "DoorClose", "dclosed", "autoclose"},
                       kSounds),
                {"OccluBox"}),
         {"Handle1", "Handle2"},
         true,
         true},
        {"DoorOpenTooStopAvto",
         Add<game::DoorOpenTooStopAvto>,
         Fields({"DoorAnimationRoot", "DoorOpen", "DoorClose", "dclosed"}, kSounds),
         {},
         false,
         false},
        {"DoorOpen_1",
         Add<game::DoorOpen_1>,
         Fields({"DoorAnimationRoot", "DoorOFFpicap", "DoorOpen", "DoorClose", "dclosed"}, kSounds),
         {"Handle"},
         false,
         false},
        {"DoorMonstrOpen",
         Add<game::DoorMonstrOpen>,
         Fields(Fields({"DoorAnimationRoot", "DoorOFFpicap", "DoorOpen", "DoorClose", "dclosed",
                        "autoclose"},
                       kSounds),
                {"OccluBox"}),
         {"Handle"},
         true,
         true},
        {"DoorSobitiya",
         Add<game::DoorSobitiya>,
         Fields(Fields({"DoorAnimationRoot", "DoorOFFpicap", "DoorOpen", "DoorClose", "dclosed",
                        "sobitiya", "autoclose"},
                       kSounds),
                {"OccluBox", "Camera1", "Camera2", "Ispug", "SaundGHUM", "Horror1",
                 "SaundObjectPlay", "SaundPlay", "volume"}),
         {"Handle"},
         true,
         true},
        // Stays open until a block event has closed it once.
        {"DoorOpenAvtomativa",
         Add<game::DoorOpenAvtomativa>,
         Fields(Fields({"DoorAnimationRoot", "DoorOFFpicap", "DoorOpen", "DoorClose", "dclosed",
                        "autoclose", "auto"},
                       kSounds),
                {"OccluBox", "DoorCloseOBJ"}),
         {"Handle"},
         false,
         true},
    };
    return cases;
}

// Keeps the registration order, since the caller compares whole vectors and a swapped pair must
// fail as surely as a missing name.
std::vector<std::string> Described(const ClassInfo& info) {
    std::vector<std::string> out;
    for (auto& f : info.fields) out.push_back(f.name);
    return out;
}

// Links what the scare door needs besides the family's fields.
void LinkExtras(DoorWorld& d, game::DoorFields& door) {
    // The casts pick out the two members with references of their own; for the other eight rows
    // both yield null and nothing is created. Both callers run this before the first Tick, so the
    // references are in place when the door starts running.
    if (auto* s = dynamic_cast<game::DoorSobitiya*>(&door)) {
        s->Camera1 = &d.w.Create("Camera1").Add<Camera>();
        s->Camera2 = &d.w.Create("Camera2").Add<Camera>();
        s->Ispug = &d.w.Create("Ispug");
        s->SaundGHUM = &d.w.Create("SaundGHUM");
        s->Horror1 = &d.w.Create("Horror1");
        s->SaundObjectPlay = &d.w.Create("Sting").Add<AudioSource>();
        s->SaundPlay = &test::AddClip(d.w.app(), "sting");
    }
    if (auto* a = dynamic_cast<game::DoorOpenAvtomativa*>(&door))
        a->DoorCloseOBJ = &d.w.Create("DoorCloseOBJ");
}

// Checks what each class registers, with no world or door instance, so a changed field order or
// method name shows up apart from any fault in the motion.
TEST(DoorFamily, EachMemberDescribesItsOwnRowInOrder) {
    test::RegisterGameClasses();
    for (const DoorCase& c : Cases()) {
        const ClassInfo* info = ClassRegistry::Get().Find(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(Described(*info), c.fields) << c.name;
        std::vector<std::string> methods;
        for (auto& m : info->methods) methods.push_back(m.name);
        // Must be an ASSERT: the next check forms begin() + 3, which is undefined on a shorter
        // list.
        ASSERT_GE(methods.size(), 3u) << c.name;
        // Only the first three methods have a fixed place; members may register others after them.
        EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
                  (std::vector<std::string>{"opendoor", "Open", "Close"}))
            << c.name;
        // AutoCloseF must be registered exactly when autoclose is described. A row with only one
        // of the two fails, whichever is missing.
        bool hasAuto = std::find(methods.begin(), methods.end(), "AutoCloseF") != methods.end();
        EXPECT_EQ(hasAuto,
                  c.fields.end() != std::find(c.fields.begin(), c.fields.end(), "autoclose"))
            << c.name;
    }
}

// Follows each member through one whole cycle from a single opendoor message. Rows that do not
// close by themselves go through the same waits, which proves that they stay open.
TEST(DoorFamily, OpensWithItsClipHandlesOffWhileMovingAndLetsThroughOnlyWhenOpen) {
    for (const DoorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh world per row starts the trace at zero and leaves no other door in the way of
        // the ray.
        DoorWorld d;
        game::DoorFields& door = c.add(d.hinge);
        d.Link(door);
        LinkExtras(d, door);
        d.w.Tick();
        EXPECT_TRUE(DoorWorld::Blocked()) << "closed, the leaf stops the ray";

        d.hinge.SendMessage("opendoor");
        d.w.Tick(10);  // 0.2 s into the clip
        // All three handles are checked, not just the listed ones, so a member that switches off a
        // handle it should leave alone fails too.
        for (const char* h : {"Handle", "Handle1", "Handle2"}) {
            bool listed = std::find_if(c.handles.begin(), c.handles.end(), [&](const char* x) {
                              // Converting to std::string compares the characters; == on two const
                              // char* would compare addresses.
                              return std::string(x) == h;
                          }) != c.handles.end();
            EXPECT_EQ(d.HandleOn(test::RequireObject(d.w.app(), h)), !listed) << h;
        }
        EXPECT_TRUE(door.dclosed) << "the state changes only when the motion has finished";
        EXPECT_EQ(d.portal.open, c.portal) << "an occlusion door opens its portal at once";
        // The x0.5 is openvolum as set by Link, so this also proves that the opening uses its own
        // volume and not closevolum, which is 0.75.
        EXPECT_EQ(d.Played("sound-played", "creak x0.5"), 1);
        EXPECT_EQ(d.Played("animation-played", "open"), 1);

        // Now 1.2 s after the message, past the end of the 1 s clip.
        d.RunFor(1.0);
        EXPECT_FALSE(door.dclosed);
        for (const char* h : c.handles) EXPECT_TRUE(d.HandleOn(test::RequireObject(d.w.app(), h)));
        EXPECT_FALSE(DoorWorld::Blocked()) << "open, the ray passes";
        EXPECT_EQ(d.portal.open, c.portal);

        d.RunFor(8.5);  // 8.7 s after the open clip ended
        EXPECT_FALSE(door.dclosed);
        EXPECT_EQ(d.Played("animation-played", "close"), 0);
        d.RunFor(1.5);  // the automatic close started at 10 s and ran half of its clip
        EXPECT_EQ(d.Played("animation-played", "close"), c.autoCloses ? 1 : 0);
        EXPECT_EQ(d.Played("sound-played", "slam x0.75"), c.autoCloses ? 1 : 0);
        // Now 12.2 s after the message. Opening takes 1 s, the wait 10 s and closing 1 s, so an
        // automatic close is done at about 12 s.
        d.RunFor(1.0);
        EXPECT_EQ(door.dclosed, c.autoCloses);
        EXPECT_EQ(DoorWorld::Blocked(), c.autoCloses);
        // The guard is needed because the rig's portal starts closed and members without one never
        // touch it. For DoorOpen_1 the expression !autoCloses would be true while the portal is
        // still closed.
        if (c.portal) {
            EXPECT_EQ(d.portal.open, !c.autoCloses) << "closed after the clip";
        }
    }
}

// Covers the clash between a close by hand and the automatic close already waiting, which must not
// play the closing clip a second time.
TEST(DoorFamily, ClosedByHandBeforeTenSecondsIsNotClosedAgain) {
    for (const DoorCase& c : Cases()) {
        // Skips the three members with no pending close at this point, DoorOpenAvtomativa among
        // them.
        if (!c.autoCloses) continue;
        SCOPED_TRACE(c.name);
        DoorWorld d;
        game::DoorFields& door = c.add(d.hinge);
        d.Link(door);
        LinkExtras(d, door);
        d.w.Tick();
        d.hinge.SendMessage("opendoor");
        // The clip takes 1 s, so about 2 s of the 10 s wait have passed when the door is closed by
        // hand.
        d.RunFor(3);
        ASSERT_FALSE(door.dclosed);
        // The same message closes the door because dclosed is now false; opendoor works as a
        // toggle.
        d.hinge.SendMessage("opendoor");  // close by hand
        d.RunFor(1.5);
        EXPECT_TRUE(door.dclosed);
        if (c.portal) {
            EXPECT_FALSE(d.portal.open) << "closed when the closing clip ended";
        }
        // This reaches 19.5 s after the opening. A close left pending would have played at about
        // 11 s and raised the count to 2.
        d.RunFor(15);
        EXPECT_EQ(d.Played("animation-played", "close"), 1) << "the pending close was stopped";

        // Opening again arms a fresh 10 s close.
        d.hinge.SendMessage("opendoor");
        d.RunFor(1.2);
        ASSERT_FALSE(door.dclosed);
        // 10.7 s after the second opening, just short of the 11 s at which the new close is due. A
        // wait left over from the first opening would show here as an early close.
        d.RunFor(9.5);
        EXPECT_EQ(d.Played("animation-played", "close"), 1);
        d.RunFor(2);
        EXPECT_EQ(d.Played("animation-played", "close"), 2);
        EXPECT_TRUE(door.dclosed);
    }
}

// Checks the leaf against a moving body rather than a ray, since character movement is a separate
// path through the physics.
TEST(DoorFamily, PlayerControllerStopsAtTheClosedDoorAndPassesTheOpenOne) {
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "open" : "closed");
        DoorWorld d;
        auto& door = d.hinge.AddComponent<game::DoorOpenTooOcl>();
        d.Link(door);
        GameObject& player = d.w.Create("Player");
        // Level with the middle of the leaf, which spans x from 0 to 1 when closed, and 3 units in
        // front of it.
        player.transform().SetLocalPosition({0.5f, 1, -3});
        auto& cc = player.Add<CharacterController>();
        cc.height = 1.8f;
        cc.radius = 0.3f;
        d.w.Tick();
        if (opened) {
            door.opendoor();
            d.RunFor(1.2);
        }
        // Sixty moves of 0.1 would carry the player from z -3 to 3 if nothing stopped it. They
        // take 1.2 s, so the open door's automatic close does not come during the walk.
        for (int i = 0; i < 60; ++i) {
            cc.Move({0, 0, 0.1f});
            d.w.Tick();
        }
        float z = player.transform().position().z;
        if (opened) {
            EXPECT_GT(z, 2.5f) << "walked through the doorway";
        } else {
            // The leaf is 0.1 thick and the controller's radius is 0.3, so the player's centre
            // should stop near z -0.35. The limit leaves room for contact offsets.
            EXPECT_LT(z, -0.2f) << "stopped at the leaf";
        }
    }
}

// dclosed stays true until the motion ends, so a second call halfway through counts as another
// opening and not as a close.
TEST(DoorFamily, ASecondOpenDuringTheMotionPlaysItOnceMore) {
    DoorWorld d;
    auto& door = d.hinge.AddComponent<game::DoorOpenTooStopAvto>();  // no handles to switch off
    d.Link(door);
    d.w.Tick();
    door.opendoor();
    d.RunFor(0.5);
    door.opendoor();
    EXPECT_EQ(d.Played("sound-played", "creak x0.5"), 2);
    // This is 1.1 s after the first call but only 0.6 s after the second. The door already counts
    // as open, so the repeat did not put off the end of the first motion.
    d.RunFor(0.6);
    EXPECT_FALSE(door.dclosed);
}

// The name AutoCloseF is a contract: other code can stop the pending close by it, whether an
// opening or a message by name started it.
TEST(DoorFamily, TheAutomaticCloseIsStoppedByItsNameOnly) {
    DoorWorld d;
    auto& door = d.hinge.AddComponent<game::DoorOpenToo>();
    d.Link(door);
    d.w.Tick();
    door.opendoor();
    d.RunFor(1.2);
    ASSERT_FALSE(door.dclosed);
    door.StopSequences("Open");  // another name: the pending close survives
    d.RunFor(11);
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    EXPECT_TRUE(door.dclosed);

    door.opendoor();
    d.RunFor(1.2);
    door.StopSequences("AutoCloseF");
    // 13.2 s after the opening, when an automatic close would have finished. The count of 1 comes
    // from the first half of the test.
    d.RunFor(12);
    EXPECT_EQ(d.Played("animation-played", "close"), 1) << "stopped by its name";
    EXPECT_FALSE(door.dclosed);

    // Called by name from the scene, the automatic close runs under its name too.
    d.hinge.SendMessage("AutoCloseF");
    // Stopped before any frame has run, so the sequence must carry its name from the moment the
    // message starts it.
    door.StopSequences("AutoCloseF");
    d.RunFor(12);
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    d.hinge.SendMessage("AutoCloseF");
    // The door is still open here, since both earlier closes were stopped. 11.2 s covers the 10 s
    // wait and the 1 s clip.
    d.RunFor(11.2);
    EXPECT_EQ(d.Played("animation-played", "close"), 2);
}

}  // namespace
