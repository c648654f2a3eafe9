/*
 * Tests a fuse box whose three switches affect one another: flipping switch 2 closes the other
 * two, and the doors and the AI start depend on switches 1 and 3. The FuseBox fixture builds the
 * level for each test, and Flip sends one switch's message and waits for the move. FuseBoxFlips
 * runs sequences from a table and compares the settled state, while the plain fixture tests look
 * at moments inside a move. Switches count from 1 in messages and names but from 0 in the roots
 * and uses vectors.
 */
#include <gtest/gtest.h>

#include "PuzzleWorld.h"
#include "game/puzzles/FusionBOXL4.h"

using namespace engine;
using game::FusionBOXL4;

namespace {

constexpr float kClip = 0.5f;  // length of the opening and closing clips

// The fuse box of level 4 with its three switches, the two closed doors, the second door
// piece and the AI start, in a level made in code.
class FuseBox : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& app = w.app();
        box = &w.Create("FuseBox").Add<FusionBOXL4>();
        box->F1Open = &puzzletest::AddAnimation(app, "FuseOpen", kClip);
        box->F1Close = &puzzletest::AddAnimation(app, "FuseClose", kClip);
        box->openSound = &test::AddClip(app, "click-open");
        box->closeSound = &test::AddClip(app, "click-close");
        box->openvolum = 0.8f;
        box->closevolum = 0.6f;
        // Each switch has its own animation root and use volume, while the clips and sounds set
        // above are shared by all three.
        for (int i = 0; i < 3; ++i) {
            auto& root = w.Create("Switch" + std::to_string(i + 1));
            root.Add<Animation>();
            root.Add<AudioSource>();
            auto& use = w.Create("Use" + std::to_string(i + 1));
            use.Add<BoxCollider>();
            roots.push_back(&root);
            uses.push_back(&use);
        }
        box->F1AnimationRoot = roots[0];
        box->F2AnimationRoot = roots[1];
        box->F3AnimationRoot = roots[2];
        box->DoorOFFpicap1 = uses[0];
        box->DoorOFFpicap2 = uses[1];
        box->DoorOFFpicap3 = uses[2];
        box->DoorClose1 = &w.Create("DoorClose1");
        box->DoorClose2 = &w.Create("DoorClose2");
        box->DoorCloseDv1 = &w.Create("DoorCloseDv1");
        // The door piece and the AI start begin hidden and the two closed doors begin shown; the
        // expected values in the flip table are changes from this state.
        box->DoorCloseDv1->SetActive(false);
        box->AIStart = &w.Create("AIStart");
        box->AIStart->SetActive(false);
        w.Tick();
    }
    // Flips a switch (1, 2, 3) as the scene does, then lets the move end.
    void Flip(int n, double wait = kClip + 0.1) {
        // The number becomes part of the message, so Flip(2) sends "opendoor2". The default wait
        // of 0.6 s covers one 0.5 s clip but not the moves switch 2 sets off.
        box->gameObject().SendMessage("opendoor" + std::to_string(n));
        w.RunFor(wait);
    }
    bool useOn(int n) { return uses[n - 1]->GetComponent<BoxCollider>()->enabled(); }

    // GoogleTest makes a new fixture object for each test, so no flips carry over from one test to
    // the next.
    test::TestWorld w = test::CodeWorld();
    FusionBOXL4* box = nullptr;
    std::vector<GameObject*> roots, uses;
};

// What the level looks like after a run of flips.
struct FlipCase {
    // Used as the suffix of the test name, so it has to be unique in the table and made of letters
    // and digits.
    const char* name;
    std::vector<int> flips;
    bool closed1, closed2, closed3;
    bool door1, door2, dv1, aiStart;
};

class FuseBoxFlips : public FuseBox, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FuseBoxFlips, LeaveTheSwitchesAndDoorsAsThePlayerExpects) {
    const FlipCase& k = GetParam();
    // Switch 2 needs 1.7 s: its own clip ends at 0.5 s, switch 1 then closes, and switch 3 starts
    // closing at about 1.0 s and ends at about 1.5 s. A shorter wait would read the state in
    // mid-move.
    for (int n : k.flips) Flip(n, n == 2 ? 2 * kClip + 0.7 : kClip + 0.1);
    EXPECT_EQ(box->dclosed1, k.closed1);
    EXPECT_EQ(box->dclosed2, k.closed2);
    EXPECT_EQ(box->dclosed3, k.closed3);
    EXPECT_EQ(box->DoorClose1->activeSelf(), k.door1);
    EXPECT_EQ(box->DoorClose2->activeSelf(), k.door2);
    EXPECT_EQ(box->DoorCloseDv1->activeSelf(), k.dv1);
    EXPECT_EQ(box->AIStart->activeSelf(), k.aiStart);
    // All use volumes must be back on, including those of switches that switch 2 moved.
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(useOn(n)) << n;
}

// In every row door1 equals closed1 and door2 equals closed3, while dv1 is true if switch 1 or 3
// ends open. The AI start depends on history instead: it comes on once 1 and 3 have been open
// together and then stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, FuseBoxFlips,
    ::testing::Values(
        FlipCase{"OneThenThree", {1, 3}, false, true, false, false, false, true, true},
        FlipCase{"ThreeThenOne", {3, 1}, false, true, false, false, false, true, true},
        FlipCase{"OneOnly", {1}, false, true, true, false, true, true, false},
        // Switch 2 closes 1 again, so opening 3 does not start the AI.
        FlipCase{"OneTwoThree", {1, 2, 3}, true, false, false, true, false, true, false},
        FlipCase{"TwoAlone", {2}, true, false, true, true, true, false, false},
        FlipCase{"OneThreeTwo", {1, 3, 2}, true, false, true, true, true, false, true},
        // Closing 1 after the AI started brings the door back; the AI stays.
        FlipCase{"OneThreeOne", {1, 3, 1}, true, true, false, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuseBox, AFlipPlaysItsSoundAndClipAndTheFlagChangesAtTheEnd) {
    box->opendoor1();
    EXPECT_FALSE(useOn(1));
    EXPECT_TRUE(useOn(3));  // another switch can be used meanwhile
    EXPECT_TRUE(box->dclosed1);
    EXPECT_TRUE(roots[0]->GetComponent<Animation>()->IsPlaying("FuseOpen"));
    EXPECT_EQ(puzzletest::Played(w.trace(), "Switch1"),
              std::vector<std::string>{"click-open x0.8"});
    w.RunFor(kClip - 0.1);
    EXPECT_TRUE(box->dclosed1);
    w.RunFor(0.2);
    EXPECT_FALSE(box->dclosed1);
    EXPECT_TRUE(useOn(1));
    // The flag is now false, so the same call closes. The trace still holds the opening sound,
    // which is why only the last entry is compared below.
    box->opendoor1();
    EXPECT_TRUE(roots[0]->GetComponent<Animation>()->IsPlaying("FuseClose"));
    EXPECT_EQ(puzzletest::Played(w.trace(), "Switch1").back(), "click-close x0.6");
}

TEST_F(FuseBox, SwitchTwoClosesOneAtOnceAndThreeHalfASecondLater) {
    Flip(1);
    Flip(3);
    // Called directly because Flip would wait past the moments checked here.
    box->opendoor2();
    w.RunFor(kClip + 0.05);  // switch 2 has moved: switch 1 starts closing
    EXPECT_TRUE(roots[0]->GetComponent<Animation>()->IsPlaying("FuseClose"));
    EXPECT_FALSE(roots[2]->GetComponent<Animation>()->IsPlaying("FuseClose"));
    // About 1.05 s after the use: the half-second pause is over and switch 3 is still inside its
    // 0.5 s closing clip.
    w.RunFor(0.5);
    EXPECT_TRUE(roots[2]->GetComponent<Animation>()->IsPlaying("FuseClose"));
    EXPECT_TRUE(box->AIStart->activeSelf());
}

}  // namespace
