// Gaze selection: items activated and undone as the player's look moves, per flag.
#include <gtest/gtest.h>

#include <string>

#include "game/interaction/Gaze.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using game::InteractiveItem;

namespace {

// A player at the origin looking along +z at whichever item stands in front.
struct Gazer {
    test::TestWorld w{doortest::Rig()};
    GameObject& player = w.Create("Player");
    GameObject& eye = w.Create("Eye");
    game::Look* look = nullptr;

    Gazer() {
        // The eye is a child of the player, so moving the player carries the eye along. The
        // distance test relies on being able to place the two apart.
        eye.transform().SetParent(&player.transform());
        // Stays inactive until Start(), so a test can place its items before the first look.
        player.SetActive(false);
        look = &player.AddComponent<game::Look>();
        look->m_camera = &eye.transform();
        // LookAt() runs 0.25 s, which covers at least two of these 0.1 s intervals.
        look->updateTime = 0.1f;
    }
    void Start() {
        player.SetActive(true);
        w.Tick();
    }
    InteractiveItem& Item(const std::string& name, float x, float z, int flags,
                          float distance = 5) {
        GameObject& g = phystest::Box(w, name, {x, 0, z});
        // Inactive while it is set up, so the flags and the distance are in place before the item
        // starts. The lamp begins off and the dark object on, so an activation shows as both of
        // them flipping.
        g.SetActive(false);
        auto& item = g.AddComponent<InteractiveItem>();
        item.selfDestroy = false;
        item.actionType = flags;
        item.activateDistance = distance;
        GameObject& lamp = w.Create(name + "Lamp");
        lamp.SetActive(false);
        GameObject& dark = w.Create(name + "Dark");
        item.enable = {&lamp};
        item.disable = {&dark};
        g.SetActive(true);
        return item;
    }
    void LookAt(float x) {  // turns the eye to look along +z at x
        // Only the position changes: the eye keeps facing +z and meets whatever stands at that x.
        // The tests use x = 10 as an empty spot.
        eye.transform().SetLocalPosition({x, 0, 0});
        w.RunFor(0.25);
    }
    bool On(const std::string& name) { return test::RequireObject(w.app(), name).activeSelf(); }
};

TEST(Look, AnEveryTimeItemTogglesWithTheGaze) {
    Gazer g;
    auto& item = g.Item("A", 0, 3, InteractiveItem::EveryTime | InteractiveItem::Enable);
    g.Start();
    // The second round shows that an undone item can be activated again.
    for (int round = 0; round < 2; ++round) {
        g.LookAt(0);
        EXPECT_EQ(item.State(), InteractiveItem::Activated);
        EXPECT_TRUE(g.On("ALamp"));
        EXPECT_FALSE(g.On("ADark"));
        g.LookAt(10);
        EXPECT_EQ(item.State(), InteractiveItem::Deactivated);
        EXPECT_FALSE(g.On("ALamp"));
        EXPECT_TRUE(g.On("ADark"));
    }
}

TEST(Look, ALockItemStaysOnAndAPlainOneUndoesAfterItsDelayOnlyOnce) {
    Gazer g;
    auto& lock = g.Item("L", 0, 3, InteractiveItem::Lock | InteractiveItem::Enable);
    // The item is about 5.83 from the player (5 across, 3 ahead), beyond the default 5, so it
    // needs the larger distance.
    auto& plain = g.Item("P", 5, 3, InteractiveItem::Enable, 10);
    plain.deactivateTime = 1;
    g.Start();
    g.LookAt(0);
    g.LookAt(10);
    EXPECT_TRUE(g.On("LLamp")) << "locked on";
    EXPECT_EQ(lock.State(), InteractiveItem::Activated);
    g.LookAt(5);
    EXPECT_TRUE(g.On("PLamp"));
    g.LookAt(10);
    EXPECT_EQ(plain.State(), InteractiveItem::Transition);
    EXPECT_TRUE(g.On("PLamp")) << "waits its delay";
    // Part of the 1 s delay had already passed inside LookAt(), so another second takes it past
    // the end.
    g.w.RunFor(1);
    EXPECT_FALSE(g.On("PLamp"));
    g.LookAt(5);
    EXPECT_FALSE(g.On("PLamp")) << "never activates again";
}

TEST(Look, TooFarAwayAnItemIsNotActivatedAndTheDistanceIsFromTheLookingObject) {
    Gazer g;
    auto& far = g.Item("F", 0, 3, InteractiveItem::Enable, 2.5f);
    g.Start();
    g.LookAt(0);
    EXPECT_EQ(far.State(), InteractiveItem::None);
    g.player.transform().SetLocalPosition({0, 0, 0.5f});  // now exactly 2.5 away
    g.eye.transform().SetLocalPosition({0, 0, -0.5f});    // the eye stays where it was
    g.w.RunFor(0.25);
    // The eye is still 3 away, so this activation shows that the distance runs from the player,
    // and that a distance equal to the limit is near enough.
    EXPECT_EQ(far.State(), InteractiveItem::Activated);
}

TEST(InteractiveItem, CreateCopiesAndLogsItsMisconfigurations) {
    Gazer g;
    auto& item = g.Item("C", 0, 3, InteractiveItem::Create | InteractiveItem::EveryTime);
    g.Start();
    g.LookAt(0);
    // Asserted, not merely expected, because the next lines index the list and follow its entry.
    ASSERT_EQ(item.activated.size(), 1u);
    ASSERT_TRUE(item.activated[0]);
    EXPECT_FALSE(item.activated[0]->activeSelf()) << "an inactive copy without Enable";
    g.LookAt(10);
    // Gives the destruction a frame to finish. The entry itself stays in the list, but its
    // reference then tests false.
    g.w.Tick();
    EXPECT_FALSE(item.activated[0]) << "the copy is destroyed on undo";
    EXPECT_TRUE(g.On("CDark"));

    GameObject& bare = g.w.Create("Bare");
    // With neither a collider nor an activation flag, this one object has to produce two of the
    // messages below.
    bare.AddComponent<InteractiveItem>();
    GameObject& twin = g.w.Create("Twin");
    twin.SetActive(false);
    // Given C's collider before activation, so the clash is met when the twin starts.
    twin.AddComponent<InteractiveItem>().m_Collider = item.Collider;
    twin.SetActive(true);
    auto& both = g.Item(
        "B", 9, 9, InteractiveItem::EveryTime | InteractiveItem::Lock | InteractiveItem::Enable);
    std::string log = test::LogText(g.w.log());
    EXPECT_NE(log.find("Add component [Collider] at: Bare"), std::string::npos) << log;
    EXPECT_NE(log.find("Doesn't set activation flag(Enable|Create) on Bare"), std::string::npos);
    EXPECT_NE(log.find("Same component [Collider] for C and Twin"), std::string::npos) << log;
    EXPECT_NE(log.find("Use EveryTime or Lock flag. Lock flag was removed."), std::string::npos);
    // The conflict is settled in the field itself: Lock is taken out while EveryTime and Enable
    // stay.
    EXPECT_EQ(both.actionType, InteractiveItem::EveryTime | InteractiveItem::Enable);
}

}  // namespace
