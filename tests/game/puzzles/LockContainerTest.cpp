/*
 * Tests a lock container from its first use to its opening. Activate on a locked container puts up
 * a copy of the puzzle template, or plays the locked sound if there is none; on an unlocked one it
 * broadcasts the success list, and AnimateContainer later gives the controls back. Tests set the
 * fields before the first Tick, then read the results from p.heard, p.controls() and the trace.
 * Receivers write through one global pointer that PuzzleWorld sets and clears, so a test should
 * keep just one PuzzleWorld alive at a time.
 */
#include <gtest/gtest.h>

#include "PuzzleWorld.h"
#include "game/puzzles/LockContainer.h"

using namespace engine;
using game::LockContainer;
using puzzletest::PuzzleWorld;
using Controls = PuzzleWorld::Controls;

namespace {

TEST(LockContainer, StartTakesItsTransformTheActivatorAndWritesTheControlScheme) {
    PuzzleWorld p;
    auto& c = p.Container();
    p.w.Tick();
    // The setup assigns none of the three values checked here, so they come from the container
    // itself.
    EXPECT_EQ(c.controlsType, "android");
    EXPECT_EQ(c.thisTransform.get(), &c.transform());
    EXPECT_EQ(c.activator.get(), p.player);
    EXPECT_NE(test::LogText(p.w.log()).find("android"), std::string::npos);
}

TEST(LockContainer, ActivatorIsTheFirstObjectWithItsTag) {
    PuzzleWorld p;
    auto& other = p.w.Create("Hand");
    other.tag = "Hand";
    auto& c = p.Container();
    // Set before the tick, since the activator is looked up at the start. The world also holds an
    // object tagged "Player", so a container that ignored this field would find the wrong one.
    c.activatorTag = "Hand";
    p.w.Tick();
    EXPECT_EQ(c.activator.get(), &other);
}

TEST(LockContainer, LockedWithNoTemplatePlaysTheLockedSoundAndGivesTheControlsBack) {
    PuzzleWorld p;
    auto& c = p.Container();
    c.soundLocked = &test::AddClip(p.w.app(), "locked");
    p.w.Tick();
    // The test sets neither locked nor lockobj: a container is locked by default, and with no
    // template there is no puzzle to show.
    c.Activate();
    EXPECT_EQ(p.controls(), Controls::On);
    EXPECT_EQ(puzzletest::Played(p.w.trace(), "Safe"), std::vector<std::string>{"locked"});
    EXPECT_TRUE(p.player->activeSelf());
    // The player can try again.
    c.Activate();
    EXPECT_EQ(puzzletest::Played(p.w.trace(), "Safe").size(), 2u);
}

TEST(LockContainer, LockedWithATemplateCopiesItAtThePlayerAndHidesThePlayer) {
    PuzzleWorld p;
    auto& tmpl = p.w.Create("SafePuzzle");
    // The receiver serves as a marker by which copies of the template can be counted below.
    tmpl.Add<puzzletest::Receiver>();
    tmpl.SetActive(false);
    auto& c = p.Container();
    c.lockobj = &tmpl;
    p.w.Tick();
    c.Activate();
    GameObject* copy = p.w.world().Find("SafePuzzle(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    // PuzzleWorld puts the player at this position, and the copy has to appear there.
    EXPECT_EQ(copy->transform().position(), Vec3(1, 0, 2));
    EXPECT_FALSE(p.player->activeSelf());
    EXPECT_EQ(p.controls(), Controls::Off);
    EXPECT_TRUE(p.heard.empty());

    // A second use while the puzzle is up (the player hidden) makes no second copy.
    c.Activate();
    // The template carries a Receiver too, but it is inactive and not counted, so 1 means the
    // first copy alone.
    EXPECT_EQ(p.w.world().FindObjectsOfType<puzzletest::Receiver>().size(), 1u);
    EXPECT_EQ(p.controls(), Controls::Off);
}

// Which list runs, and what the receivers hear, for each way of using the container.
struct ActionCase {
    const char* name;
    bool locked;
    bool fail;  // FailActivate instead of Activate
    std::vector<std::string> heard;
    Controls after;
};

class ContainerActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ContainerActions, BroadcastsItsListInOrderSkippingEmptyEntries) {
    const ActionCase& k = GetParam();
    PuzzleWorld p;
    auto& door = p.Receiving("Door");
    auto& lamp = p.Receiving("Lamp");
    auto& c = p.Container();
    c.locked = k.locked;
    // The second entry has no receiver and the third no action name. Both must be passed over
    // without ending the list, so "Lamp.Open" still follows "Door.Open".
    c.activateFunctions = {{{&door.transform(), "Open"}},
                           {{nullptr, "Open"}},
                           {{&lamp.transform(), ""}},
                           {{&lamp.transform(), "Open"}}};
    // The lamp comes first here although the door was created first, which shows that the order is
    // that of the list.
    c.failFunctions = {{{&lamp.transform(), "Boom"}}, {{&door.transform(), "Boom"}}};
    p.w.Tick();
    if (k.fail)
        c.FailActivate();
    else
        c.Activate();
    EXPECT_EQ(p.heard, k.heard);
    EXPECT_EQ(p.controls(), k.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerActions,
    ::testing::Values(
        // Unlocked: the success list; the camera and controls stay off for AnimateContainer.
        ActionCase{"Unlocked", false, false, {"Door.Open", "Lamp.Open"}, Controls::Off},
        // Failure leaves the camera and the controls alone.
        ActionCase{"Failed", true, true, {"Lamp.Boom", "Door.Boom"}, Controls::On},
        ActionCase{"FailedUnlocked", false, true, {"Lamp.Boom", "Door.Boom"}, Controls::On}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LockContainer, AnActionTheReceiverLacksIsReportedAndTheRestOfTheGameGoesOn) {
    PuzzleWorld p;
    auto& door = p.Receiving("Door");
    auto& c = p.Container();
    c.locked = false;
    c.activateFunctions = {{{&door.transform(), "Missing"}}};
    p.w.Tick();
    // Only the growth of the count matters, so errors logged during the setup cannot satisfy the
    // check.
    const size_t before = p.w.log().ErrorCount();
    c.gameObject().SendMessage("Activate");
    EXPECT_GT(p.w.log().ErrorCount(), before);
}

// The opening clip and its sound, for each state of the animation.
struct AnimateCase {
    const char* name;
    bool hasAnimation;
    bool alreadyPlaying;
    const char* clipName;  // activateAnimation
    bool soundSet;
    // Empty means that the animation must be at rest, or that the container has none.
    const char* played;  // clip that plays, "" for none
    std::vector<std::string> sounds;
};

class ContainerAnimate : public ::testing::TestWithParam<AnimateCase> {};

TEST_P(ContainerAnimate, GivesTheControlsBackAndPlaysTheOpening) {
    const AnimateCase& k = GetParam();
    PuzzleWorld p;
    auto& c = p.Container();
    c.activateAnimation = k.clipName;
    if (k.soundSet) c.soundActivate = &test::AddClip(p.w.app(), "creak");
    Animation* anim = nullptr;
    if (k.hasAnimation) {
        anim = &c.gameObject().Add<Animation>();
        // Otherwise the first tick could start the default clip, and each row with an animation
        // would turn into the already-playing case.
        anim->playAutomatically = false;
        anim->clip = &puzzletest::AddAnimation(p.w.app(), "Default", 2);
        // Being the default is separate from being in the clip list; both clips are added so that
        // either can be played by name.
        anim->AddClip(anim->clip.get());
        anim->AddClip(&puzzletest::AddAnimation(p.w.app(), "Take 001", 2));
    }
    p.w.Tick();
    c.locked = false;
    // Unlocked use turns the controls off. Without this step the check for Controls::On would hold
    // even if AnimateContainer did nothing to them.
    c.Activate();
    // Started between the two calls, so that AnimateContainer finds a clip running.
    if (k.alreadyPlaying) anim->Play("Default");
    c.AnimateContainer();
    EXPECT_EQ(p.controls(), Controls::On);
    if (anim) {
        EXPECT_EQ(anim->isPlaying(), std::string(k.played) != "");
        if (std::string(k.played) != "") {
            EXPECT_TRUE(anim->IsPlaying(k.played));
        }
    }
    EXPECT_EQ(puzzletest::Played(p.w.trace(), "Safe"), k.sounds);
}

// An empty clip name falls back to the default clip. The sound goes with the start of a clip: a
// running "Default" is left to play on with no creak, and without an Animation there is no creak
// either, though the controls still come back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerAnimate,
    ::testing::Values(
        AnimateCase{"NamedClip", true, false, "Take 001", true, "Take 001", {"creak"}},
        AnimateCase{"DefaultClip", true, false, "", true, "Default", {"creak"}},
        AnimateCase{"NoSound", true, false, "Take 001", false, "Take 001", {}},
        AnimateCase{"AlreadyPlaying", true, true, "Take 001", true, "Default", {}},
        AnimateCase{"NoAnimation", false, false, "Take 001", true, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The required tool: what CheckRequiredTool answers.
struct ToolCase {
    const char* name;
    const char* tool;
    bool hasTemplate;
    bool passes;
};

class ContainerTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ContainerTool, PassesWithNoToolOrATemplate) {
    const ToolCase& k = GetParam();
    PuzzleWorld p;
    auto& c = p.Container();
    c.requiredTool = k.tool;
    // Just the presence of a template counts here; the object needs no components.
    if (k.hasTemplate) c.lockobj = &p.w.Create("Template");
    p.w.Tick();
    EXPECT_EQ(c.CheckRequiredTool(), k.passes);
}

// The answer is true if no tool is named or a template is set, so only "lockpicks" without a
// template fails.
INSTANTIATE_TEST_SUITE_P(Cases, ContainerTool,
                         ::testing::Values(ToolCase{"NoToolNoTemplate", "", false, true},
                                           ToolCase{"NoToolTemplate", "", true, true},
                                           ToolCase{"ToolNoTemplate", "lockpicks", false, false},
                                           ToolCase{"ToolTemplate", "lockpicks", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
