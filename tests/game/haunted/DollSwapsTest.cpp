// The doll swap with its lamp, and the child's run.
#include <gtest/gtest.h>

#include <vector>

#include "game/haunted/DollSwaps.h"
#include "support/Game.h"

using namespace engine;

namespace {

// The swap is started by hand through the class's registered method table, and the state is then
// sampled 0.05 s either side of each expected change. So 0.45 and 0.55 bracket the doll swap at
// 0.5 s, and 1.45 and 1.55 bracket the lamp at 1.5 s.
TEST(KuklaONOFF, TheDollSwapsHalfASecondInAndTheLampGoesOutASecondLater) {
    test::TestWorld w = test::CodeWorld();
    auto& m = w.Create("Swap").AddComponent<game::KuklaONOFF>();
    m.Kukla1 = &w.Create("Kukla1");
    m.Kukla2 = &w.Create("Kukla2");
    m.LampaON = &w.Create("LampaON");
    m.LampaOFF = &w.Create("LampaOFF");
    // The second doll and the dark lamp begin switched off, so each pair has exactly one member on
    // and a swap shows on both.
    m.Kukla2->SetActive(false);
    m.LampaOFF->SetActive(false);
    w.Tick();
    w.RunFor(2);
    EXPECT_TRUE(m.Kukla1->activeSelf()) << "nothing until the scene starts it";
    ASSERT_TRUE(InfoOf<game::KuklaONOFF>().FindMethod("Kukla"));
    InfoOf<game::KuklaONOFF>().FindMethod("Kukla")->call(&m, Value{});
    struct At {
        double t;
        bool swapped, lampOut;
    };
    double now = 0;
    for (At a : {At{0.45, false, false}, At{0.55, true, false}, At{1.45, true, false},
                 At{1.55, true, true}}) {
        // The times in the list count from the call, so only the difference is run: 0.45, 0.10,
        // 0.90, then 0.10 s.
        w.RunFor(a.t - now);
        now = a.t;
        SCOPED_TRACE(a.t);
        EXPECT_EQ(m.Kukla1->activeSelf(), !a.swapped);
        EXPECT_EQ(m.Kukla2->activeSelf(), a.swapped);
        EXPECT_EQ(m.LampaON->activeSelf(), !a.lampOut);
        EXPECT_EQ(m.LampaOFF->activeSelf(), a.lampOut);
    }
}

TEST(RebenokRUUN, PlaysTheRunAsItStarts) {
    test::TestWorld w = test::CodeWorld();
    AnimationClip run;
    run.name = "Run";
    run.length = 3;
    GameObject& child = w.Create("Rebenok");
    Animation& anim = child.AddComponent<Animation>();
    auto& m = w.Create("Runner").AddComponent<game::RebenokRUUN>();
    m.RebonokAnimationRoot = &child;
    m.RebenokRun = &run;
    // No clip is set on the animation here, so the clip and the playing seen after the tick come
    // from the runner.
    EXPECT_FALSE(anim.isPlaying());
    w.Tick();
    EXPECT_EQ(anim.clip.get(), &run);
    EXPECT_TRUE(anim.isPlaying());
}

}  // namespace
