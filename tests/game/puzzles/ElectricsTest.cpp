/*
 * Tests the electrical puzzle behaviours by building each in a level made in code, sending it the
 * message a use sends, and checking objects, colliders and the sound trace. Fields are set first,
 * then comes a Tick, then the message; RunFor moves simulated time past a clip or a delay before
 * the end state is read. The Lever template gives both knife switches the same rig, so one table
 * of flip counts can drive them side by side. The other tests build their own objects for the
 * board, the delayed target and the one-shot handlers.
 */
#include <gtest/gtest.h>

#include "PuzzleWorld.h"
#include "game/puzzles/Electrics.h"

using namespace engine;

namespace {

// Waits are written relative to this length: kClip + 0.05 lands just after a move has ended, kClip
// - 0.1 just before.
constexpr float kClip = 0.4f;

// A lever with its use volume and clips, for the two knife switches.
template <class Switch>
struct Lever {
    // Two levers in one world create objects with the same names, so tests reach them through the
    // pointers kept here and not by name. The pointers refer to objects made in w, so w has to
    // outlive the lever.
    explicit Lever(test::TestWorld& w) {
        auto& root = w.Create("Lever");
        root.Add<Animation>();
        root.Add<AudioSource>();
        auto& use = w.Create("LeverUse");
        use.Add<BoxCollider>();
        sw = &w.Create("Switch").Add<Switch>();
        sw->DoorAnimationRoot = &root;
        sw->DoorOFFpicap = &use;
        sw->DoorOpen = &puzzletest::AddAnimation(w.app(), "LeverOpen", kClip);
        sw->DoorClose = &puzzletest::AddAnimation(w.app(), "LeverClose", kClip);
        sw->openSound = &test::AddClip(w.app(), "lever-open");
        sw->closeSound = &test::AddClip(w.app(), "lever-close");
        sw->OpenDoorTrigger1 = &w.Create("Trigger1");
        sw->OpenDoorTrigger2 = &w.Create("Trigger2");
        sw->Molniya1 = &w.Create("Arc1");
        sw->Molniya2 = &w.Create("Arc2");
        use_ = &use;
    }
    // The tests expect this collider to be off from the moment of a flip until its clip has ended.
    bool useOn() const { return use_->GetComponent<BoxCollider>()->enabled(); }
    Switch* sw = nullptr;
    GameObject* use_ = nullptr;
};

// After n flips: the flag and what each lever switched.
struct LeverCase {
    int flips;
    bool trigger1, trigger2;  // RubilnikLevel_3
    bool arcs, triggers;      // RubilnikTokONOFF
};
class KnifeSwitches : public ::testing::TestWithParam<LeverCase> {};

TEST_P(KnifeSwitches, EachFlipSwapsWhatTheLeverSwitches) {
    const LeverCase& k = GetParam();
    test::TestWorld w = test::CodeWorld();
    Lever<game::RubilnikLevel_3> a(w);
    // This is also the state expected after one flip, so the two-flip row is the first to show
    // these triggers change.
    a.sw->OpenDoorTrigger1->SetActive(true);  // whatever the scene set before
    a.sw->OpenDoorTrigger2->SetActive(false);
    Lever<game::RubilnikTokONOFF> b(w);
    w.Tick();
    for (int i = 0; i < k.flips; ++i) {
        // The same message opens and closes; which of the two happens depends on the state the
        // lever is in.
        a.sw->gameObject().SendMessage("opendoor");
        b.sw->gameObject().SendMessage("opendoor");
        // No tick runs between the message and this check, so the handler itself has to turn the
        // volume off. That keeps the lever from being used again in mid-move.
        EXPECT_FALSE(a.useOn());
        w.RunFor(kClip + 0.05);
        EXPECT_TRUE(a.useOn());
    }
    // The lever starts closed, so an even count leaves it closed: 0 and 2 give true, 1 and 3 give
    // false.
    const bool closed = k.flips % 2 == 0;
    EXPECT_EQ(a.sw->dclosed, closed);
    EXPECT_EQ(b.sw->dclosed, closed);
    // With no flips only the flag is compared; the other values of that row are not read.
    if (k.flips > 0) {
        EXPECT_EQ(a.sw->OpenDoorTrigger1->activeSelf(), k.trigger1);
        EXPECT_EQ(a.sw->OpenDoorTrigger2->activeSelf(), k.trigger2);
        EXPECT_EQ(b.sw->Molniya1->activeSelf(), k.arcs);
        EXPECT_EQ(b.sw->Molniya2->activeSelf(), k.arcs);
        EXPECT_EQ(b.sw->OpenDoorTrigger1->activeSelf(), k.triggers);
        EXPECT_EQ(b.sw->OpenDoorTrigger2->activeSelf(), k.triggers);
    }
}
// The result depends on whether the count is odd or even, so rows 1 and 3 are the same and row 2
// has each of the four values reversed.
INSTANTIATE_TEST_SUITE_P(Cases, KnifeSwitches,
                         ::testing::Values(LeverCase{0, true, false, true, true},
                                           LeverCase{1, true, false, false, true},
                                           LeverCase{2, false, true, true, false},
                                           LeverCase{3, true, false, false, true}));

TEST(KnifeSwitch, TheFlagChangesOnlyAtTheEndOfTheMove) {
    test::TestWorld w = test::CodeWorld();
    Lever<game::RubilnikLevel_3> a(w);
    w.Tick();
    a.sw->opendoor();
    // The detail after the clip name is the volume. Lever sets none, which the trace shows as x0.
    EXPECT_EQ(puzzletest::Played(w.trace(), "Lever"), std::vector<std::string>{"lever-open x0"});
    // At 0.3 s the 0.4 s clip is still running and the flag has to be unchanged; the next 0.2 s
    // carries the time past its end.
    w.RunFor(kClip - 0.1);
    EXPECT_TRUE(a.sw->dclosed);
    w.RunFor(0.2);
    EXPECT_FALSE(a.sw->dclosed);
}

TEST(DoskaLevel8, OpensAgainOnEveryUseAndItsVolumeIsOffWhileItMoves) {
    test::TestWorld w = test::CodeWorld();
    auto& root = w.Create("Board");
    root.Add<Animation>();
    root.Add<AudioSource>();
    auto& use = w.Create("BoardUse");
    use.Add<BoxCollider>();
    auto& d = w.Create("Doska").Add<game::DoskaLevel8>();
    d.DoskaRoot = &root;
    d.DoskaOFFpicap = &use;
    d.OpenDoska = &puzzletest::AddAnimation(w.app(), "BoardOpen", kClip);
    d.openSound = &test::AddClip(w.app(), "board");
    d.openvolum = 0.5f;
    w.Tick();
    // The board has an opening clip but no closing one, so the second pass expects the same clip
    // and sound again. The volume must be back on at the end of each pass for the next use.
    for (int i = 0; i < 2; ++i) {
        d.gameObject().SendMessage("Picap");
        EXPECT_FALSE(use.GetComponent<BoxCollider>()->enabled());
        EXPECT_TRUE(root.GetComponent<Animation>()->IsPlaying("BoardOpen"));
        w.RunFor(kClip + 0.05);
        EXPECT_TRUE(use.GetComponent<BoxCollider>()->enabled());
    }
    EXPECT_EQ(puzzletest::Played(w.trace(), "Board"),
              (std::vector<std::string>{"board x0.5", "board x0.5"}));
}

TEST(QestCodeLS1, TheTargetComesOnASecondAfterTheUse) {
    test::TestWorld w = test::CodeWorld();
    auto& q = w.Create("Code").Add<game::QestCodeLS1>();
    q.DoorCloseTrigger = &w.Create("DoorCloseTrigger");
    q.openCartina = &w.Create("Picture").Add<AudioSource>();
    q.openSound = &test::AddClip(w.app(), "picture");
    q.TargetM = &w.Create("Target");
    // Hidden at the start, so the last check can pass only if the behaviour has shown it.
    q.TargetM->SetActive(false);
    w.Tick();
    q.gameObject().SendMessage("Picap");
    EXPECT_FALSE(q.DoorCloseTrigger->activeSelf());
    EXPECT_EQ(puzzletest::Played(w.trace(), "Picture"), std::vector<std::string>{"picture"});
    // The two waits enclose the one-second delay: still hidden at 0.9 s, shown by 1.1 s.
    w.RunFor(0.9);
    EXPECT_FALSE(q.TargetM->activeSelf());
    w.RunFor(0.2);
    EXPECT_TRUE(q.TargetM->activeSelf());
}

// The one-shot handlers: which objects each leaves on and off, and the sound.
TEST(ElectricsHandlers, SwitchTheirObjectsAndPlayTheTouchSound) {
    test::TestWorld w = test::CodeWorld();
    // E1 and E2 share this source, so its trace collects the sounds of both.
    auto& src = w.Create("Spark").Add<AudioSource>();
    auto& touch = test::AddClip(w.app(), "touch");
    // Makes an object that starts hidden, for the handlers that have to show something; an object
    // already on would prove nothing.
    auto off = [&](const char* n) {
        auto& o = w.Create(n);
        o.SetActive(false);
        return &o;
    };

    auto& e1 = w.Create("E1").Add<game::ElectricLevel1>();
    e1.QestElectric = &w.Create("Task1");
    e1.touchSound = &touch;
    e1.Sound = &src;
    auto& e2 = w.Create("E2").Add<game::ElectricQestL2>();
    e2.ActiveE = &w.Create("ActiveE");
    e2.ElectricON = &w.Create("Live");
    e2.touchSound = &touch;
    e2.Sound = &src;
    auto& e4 = w.Create("E4").Add<game::Level4_Electric>();
    e4.QestElectric = &w.Create("Task4");
    e4.DoorBloc = &w.Create("Blocker");
    e4.TargetM = off("Target4");
    e4.ElectoFlic = &w.Create("Flicker");
    auto& dv = w.Create("DV").Add<game::DoskiVzriv>();
    dv.QestDoski = off("BoardsTask");
    dv.KeyQest = off("KeyTask");
    dv.PanelrootKey = off("KeyIcon");
    w.Tick();

    // E4 and DV are given no sound, so these four messages leave just two touches in the trace.
    for (const char* obj : {"E1", "E2", "E4", "DV"}) w.world().Find(obj)->SendMessage("Picap");
    EXPECT_FALSE(e1.QestElectric->activeSelf());
    EXPECT_FALSE(e2.ActiveE->activeSelf());
    EXPECT_FALSE(e2.ElectricON->activeSelf());
    EXPECT_EQ(puzzletest::Played(w.trace(), "Spark"), (std::vector<std::string>{"touch", "touch"}));
    EXPECT_FALSE(e4.ElectoFlic->activeSelf());
    EXPECT_FALSE(e4.QestElectric->activeSelf());
    EXPECT_FALSE(e4.DoorBloc->activeSelf());
    EXPECT_TRUE(e4.TargetM->activeSelf());
    EXPECT_TRUE(dv.PanelrootKey->activeSelf());
    EXPECT_TRUE(dv.KeyQest->activeSelf());
    EXPECT_TRUE(dv.QestDoski->activeSelf());
    // Order of the hidings: flicker, task, blocker.
    EXPECT_LT(test::TraceIndex(w.trace(), "object-hidden", "Flicker"),
              test::TraceIndex(w.trace(), "object-hidden", "Task4"));
    // Together with the check above this fixes the whole order, since a lower trace index means an
    // earlier event.
    EXPECT_LT(test::TraceIndex(w.trace(), "object-hidden", "Task4"),
              test::TraceIndex(w.trace(), "object-hidden", "Blocker"));
}

}  // namespace
