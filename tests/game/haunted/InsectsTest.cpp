// The insect swarm: its number, sizes and replacements, the insects walking and idling on their
// patch, and the trigger that switches a swarm on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Assets.h"
#include "game/haunted/Insects.h"
#include "support/Game.h"

using namespace engine;
using game::Insects;
using game::InsetChild;

namespace {

// A swarm over x in [-2, 2], z in [-1, 3] at height 0.1, copying a template kept switched off.
// The template's controller walks ("Walk") until its integer "Idle" is 1, stands for half a
// second ("Stand", tagged "IdleAnim") and walks again.
struct Swarm {
    // Declared first because the objects below are created from it, and members are initialised in
    // the order of declaration.
    test::TestWorld w = test::CodeWorld();
    GameObject& templ = w.Create("Cockroach");
    GameObject& obj = w.Create("Swarm");
    Insects* swarm = nullptr;

    Swarm() {
        auto j = nlohmann::json::parse(R"({"name": "cockroach",
          "parameters": [{"name": "Idle", "type": "int"}],
          "layers": [{"name": "Base Layer", "default": "Walk",
            "states": [{"name": "Walk", "length": 1, "loop": true},
                       {"name": "Stand", "tag": "IdleAnim", "length": 0.5}],
            "transitions": [
              {"from": "Walk", "to": "Stand",
               "conditions": [{"parameter": "Idle", "mode": "Equals", "threshold": 1}]},
              {"from": "Stand", "to": "Walk", "hasExitTime": true, "exitTime": 1}]}]})");
        auto& db = w.app().Get<AssetDatabase>();
        auto owned = AnimatorController::FromJson(j, db);
        // The plain pointer is taken before ownership moves into the asset database, which then
        // keeps the controller alive for the animators.
        AnimatorController* controller = owned.get();
        db.Add("controllers", std::move(owned));
        templ.SetActive(false);
        // Half scale matches neither the 2 to 3 random range nor the sizes the tests give to Size,
        // so a scale of 0.5 shows that an insect kept the template's own.
        templ.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        templ.AddComponent<Animator>().controller = controller;
        auto& child = templ.AddComponent<InsetChild>();
        child.SpeedRotate = 8;
        child.DistanceStop = 0.2f;
        child.NameParametrIdle = "Idle";
        child.TagAnimationIdle = "IdleAnim";
        // The insects are expected at this height: the swarm's y, not the template's.
        obj.transform().SetLocalPosition({0, 0.1f, 0});
        // The swarm stays off while its fields are filled in. Start() sets the number, the slots
        // and the mode before switching it on, so its first tick already sees them all.
        obj.SetActive(false);
        swarm = &obj.AddComponent<Insects>();
        swarm->SpeedMove = 1.5f;
        swarm->MinX = -2;
        swarm->MaxX = 2;
        swarm->MinZ = -1;
        swarm->MaxZ = 3;
        swarm->CockroachPrefab = &templ;
        swarm->MinSize = 2;
        swarm->MaxSize = 3;
    }
    // Gives the swarm one empty slot per insect, switches it on and runs one tick; the insects
    // exist when this returns. Fields a test wants in force from the first spawn must be set
    // before the call.
    Insects& Start(int n, int mode = 0) {
        swarm->TheNumberCockroach = n;
        swarm->Cockroach.resize(size_t(n));
        swarm->Mode = mode;
        obj.SetActive(true);
        w.Tick();
        return *swarm;
    }
    // A snapshot of the slots, with null for an empty one. Tests compare these pointers between
    // frames to tell a kept insect from a new one; an old snapshot may name destroyed objects, so
    // compare its pointers without following them.
    std::vector<GameObject*> insects() {
        std::vector<GameObject*> out;
        for (auto& c : swarm->Cockroach) out.push_back(c ? c.get() : nullptr);
        return out;
    }
    // The slot must hold an insect: the pointer is followed unchecked.
    float scaleOf(size_t i) { return swarm->Cockroach[i]->transform().localScale().x; }
};

TEST(Insects, SpawnsItsNumberOnThePatchAtItsHeightAndSize) {
    Swarm s;
    s.swarm->Size = 0.8f;
    Insects& sw = s.Start(12);
    ASSERT_EQ(sw.count(), 12);
    // A set drops repeats, so a size of 12 proves twelve separate objects and not one insect
    // sitting in several slots.
    std::set<GameObject*> distinct;
    for (GameObject* g : s.insects()) {
        distinct.insert(g);
        EXPECT_TRUE(g->activeInHierarchy());
        EXPECT_EQ(g->GetComponent<InsetChild>()->_Insects.get(), &sw);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, 0.8f);
        EXPECT_NEAR(g->transform().position().y, 0.1f, 1e-4);
    }
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_FALSE(s.templ.activeSelf()) << "the template stays off";
    EXPECT_EQ(sw.ZapTheNumberCockroach, 12);
}

// Changes the number on a running swarm. Insects already in the lower slots must survive as the
// same objects, and only the slots from the old number up are checked for the scale of new spawns.
TEST(Insects, KeepsItsNumberAndSizesInStepWithItsFields) {
    struct Case {
        const char* name;
        int from, to;
        bool randomSize, spawnEqualsSize;
        // Equal bounds ask for an exact scale, as 0.5 to 0.5 for the template's; the random case
        // accepts 2 to 3.
        float newScaleMin, newScaleMax;  // of insects spawned to make up the number
    };
    const Case cases[] = {
        {"fewer", 10, 5, false, false, 0, 0},
        {"more, template's scale", 3, 6, false, false, 0.5f, 0.5f},
        {"more, Size", 3, 6, false, true, 1, 1},
        {"more, random", 3, 6, true, false, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swarm s;
        s.swarm->RandomSize = c.randomSize;
        s.swarm->SpawnEqualsSize = c.spawnEqualsSize;
        Insects& sw = s.Start(c.from);
        auto before = s.insects();
        // The slots are made before the number is raised, and are not cut when it falls: 3 to 6
        // gives six slots, while 10 to 5 leaves ten.
        sw.Cockroach.resize(size_t(std::max(c.from, c.to)));
        sw.TheNumberCockroach = c.to;
        s.w.Tick(2);
        EXPECT_EQ(sw.count(), c.to);
        auto after = s.insects();
        for (int i = 0; i < std::min(c.from, c.to); ++i)
            EXPECT_EQ(after[size_t(i)], before[size_t(i)]) << "insect " << i << " kept";
        for (int i = c.from; i < c.to; ++i) {
            EXPECT_GE(s.scaleOf(size_t(i)), c.newScaleMin);
            EXPECT_LE(s.scaleOf(size_t(i)), c.newScaleMax);
        }
        if (c.to < c.from) {
            // Going from 10 to 5 logs 9 down to 5, matching the slots emptied from the end;
            // insects 0 to 4 were checked as kept above.
            EXPECT_NE(test::LogText(s.w.log()).find("9\n8\n7\n6\n5\n"), std::string::npos);
        }
    }
}

TEST(Insects, RandomSizesComeOnceAndSizeChangesReachEveryInsect) {
    Swarm s;
    s.swarm->RandomSize = true;
    Insects& sw = s.Start(8);
    // Equal sizes collapse in the set, so more than one entry means the insects did not all share
    // a single random draw.
    std::set<float> sizes;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_GE(s.scaleOf(i), 2);
        EXPECT_LE(s.scaleOf(i), 3);
        sizes.insert(s.scaleOf(i));
    }
    EXPECT_GT(sizes.size(), 1u) << "each its own size";
    EXPECT_EQ(sw.rsz, 1);
    float first = s.scaleOf(0);
    s.w.Tick(5);
    EXPECT_EQ(s.scaleOf(0), first) << "given once";
    // Switching the random sizes off brings every insect back to Size within a tick, and a later
    // change of Size alone does the same.
    sw.RandomSize = false;
    s.w.Tick();
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(s.scaleOf(i), sw.Size);
    sw.Size = 1.7f;
    s.w.Tick();
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(s.scaleOf(i), 1.7f);
}

// Runs five seconds with a replacement due every second and compares the slots frame by frame. A
// slot whose pointer changed counts as one replacement.
TEST(Insects, ModeTwoReplacesOneInsectOnTimeAndNeverExceedsTheNumber) {
    Swarm s;
    s.swarm->RandomSize = true;
    s.swarm->TimeDestroy = 1;
    Insects& sw = s.Start(6, 2);
    auto before = s.insects();
    int replaced = 0;
    std::vector<GameObject*> last = before;
    for (int f = 0; f < 60 * 5; ++f) {
        s.w.Tick();
        int alive = 0;
        // The template lacks the "(Clone)" suffix and is not counted. Objects already marked for
        // destruction are left out too, so an outgoing insect does not count beside its
        // replacement.
        for (GameObject* o : s.w.world().Objects())
            if (o->name == "Cockroach(Clone)" && !o->destroying()) ++alive;
        ASSERT_LE(alive, 6) << "frame " << f;
        ASSERT_EQ(sw.count(), 6);
        auto now = s.insects();
        for (size_t i = 0; i < 6; ++i)
            if (now[i] != last[i]) {
                ++replaced;
                // RandomSize is on, yet a later replacement is not resized: 0.5 lies well outside
                // the 2 to 3 given to the first insects.
                EXPECT_FLOAT_EQ(s.scaleOf(i), 0.5f) << "a replacement keeps the template's scale";
            }
        // Moving the reference on each frame makes a replacement count once, not on every frame
        // after it.
        last = now;
    }
    // The fifth replacement falls right at the end of the 300 frames and may miss it, so four or
    // five are accepted.
    EXPECT_GE(replaced, 4);
    EXPECT_LE(replaced, 5);
}

TEST(Insects, WanderersWalkToTheirTargetsAndIdleThere) {
    Swarm s;
    Insects& sw = s.Start(1);
    GameObject& bug = *sw.Cockroach[0];
    auto& child = *bug.GetComponent<InsetChild>();
    auto& anim = *bug.GetComponent<Animator>();
    // The swarm's own mode is 0 here; the insect's Mode is a separate number, and a wanderer has
    // 1.
    ASSERT_EQ(child.Mode, 1);
    // Copied, because the insect picks another target after arriving and the distance check below
    // needs the one it walked to.
    Vec3 target = child.PosTarg;
    EXPECT_GE(target.x, -2);
    EXPECT_LE(target.x, 2);
    EXPECT_GE(target.z, -1);
    EXPECT_LE(target.z, 3);
    EXPECT_NEAR(target.y, 0.1f, 1e-4);
    // Walk until it arrives, then stand while the controller plays the idle state.
    bool stood = false;
    // Gives the walk at most 600 frames, ten seconds, so an insect that never arrives fails the
    // assertion below and does not hang the test.
    for (int f = 0; f < 600 && !stood; ++f) {
        s.w.Tick();
        stood = anim.GetCurrentAnimatorStateInfo(0).IsName("Stand");
    }
    ASSERT_TRUE(stood);
    // 0.2 is DistanceStop; the extra 0.1 allows for steps taken before the controller is seen in
    // "Stand".
    EXPECT_LT(Vec3::Distance(bug.transform().position(), target), 0.2f + 0.1f);
    Vec3 standing = bug.transform().position();
    // "Stand" lasts 0.5 s, so 0.3 s is still inside it, and the further 0.4 s below ends at 0.7 s,
    // when the insect walks again.
    s.w.RunFor(0.3);
    EXPECT_EQ(bug.transform().position(), standing) << "stands while idling";
    s.w.RunFor(0.4);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NE(child.PosTarg, target) << "a new target once the idle is over";
    EXPECT_NEAR(bug.transform().position().y, 0.1f, 1e-4);
}

// Both cases reach the arrival alike and differ only in the physics step length, which decides
// whether the idle parameter gets to the controller.
TEST(Insects, AnArrivalIdlesOnlyWhenAPhysicsStepCarriesTheParameter) {
    struct Case {
        const char* name;
        double fixedStep;
        bool stands;
    };
    for (Case c : {Case{"a physics step every frame", 1.0 / 60, true},
                   Case{"no physics step after the arrival", 1000, false}}) {
        SCOPED_TRACE(c.name);
        Swarm s;
        // Set before the swarm starts. With a step of 1000 s, none can fall after the arrival,
        // since the whole run lasts little more than ten seconds.
        s.w.app().time().fixedDeltaTime = c.fixedStep;
        Insects& sw = s.Start(1);
        auto& child = *sw.Cockroach[0]->GetComponent<InsetChild>();
        auto& anim = *sw.Cockroach[0]->GetComponent<Animator>();
        int f = 0;
        while (child.idleAnim == 0 && f++ < 600) s.w.Tick();
        ASSERT_EQ(child.idleAnim, 1) << "arrived";
        // The next frame walks on toward a new target either way (the controller has not yet
        // seen the parameter); from the one after, only an insect whose parameter reached its
        // controller stands.
        s.w.Tick(2);
        // Positions are compared exactly across a single frame: a standing insect must not move at
        // all, and a walking one must.
        Vec3 at = sw.Cockroach[0]->transform().position();
        s.w.Tick();
        EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).IsName("Stand"), c.stands);
        EXPECT_EQ(sw.Cockroach[0]->transform().position() == at, c.stands);
    }
}

TEST(Insects, TheSwarmStaysOnItsPatchInEveryMode) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Swarm s;
        // A short life makes mode 2 replace insects many times in the ten seconds, so newly
        // spawned ones are held to the patch as well.
        s.swarm->TimeDestroy = 0.5f;
        // Bounds taken relative to the swarm would put the insects around x 8 to 12, far outside
        // the -2 to 2 checked below.
        s.obj.transform().SetLocalPosition({10, 0.1f, 10});  // the patch is in world coordinates
        Insects& sw = s.Start(8, mode);
        // An insect turning toward a new target walks on while it turns: a little way past the
        // edge at most.
        const float margin = 0.6f;
        for (int f = 0; f < 60 * 10; ++f) {
            s.w.Tick();
            for (auto& c : sw.Cockroach) {
                // Each slot must be filled on every frame, including the one in which an insect is
                // replaced.
                ASSERT_TRUE(c);
                Vec3 p = c->transform().position();
                ASSERT_GE(p.x, sw.MinX - margin) << "frame " << f;
                ASSERT_LE(p.x, sw.MaxX + margin) << "frame " << f;
                ASSERT_GE(p.z, sw.MinZ - margin) << "frame " << f;
                ASSERT_LE(p.z, sw.MaxZ + margin) << "frame " << f;
                ASSERT_NEAR(p.y, 0.1f, 1e-3);
            }
        }
    }
}

// Records the leg number only when it changes. The list must then run 1, 2, 1, 2 and so on, with
// at least three turns in thirty seconds.
TEST(Insects, ShuttlersGoBackAndForthBetweenTheirTwoPoints) {
    Swarm s;
    Insects& sw = s.Start(1, 1);
    auto& child = *sw.Cockroach[0]->GetComponent<InsetChild>();
    // Copies of both end points, compared after the run to show that turning round does not pick
    // new ones.
    Vec3 a = child.ZapStartPos, b = child.ZapEndPos;
    std::vector<int> legs{child.mode2};
    for (int f = 0; f < 60 * 30; ++f) {
        s.w.Tick();
        if (child.mode2 != legs.back()) legs.push_back(child.mode2);
    }
    ASSERT_GE(legs.size(), 4u);
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i], i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(child.ZapStartPos, a) << "the points are picked once";
    EXPECT_EQ(child.ZapEndPos, b);
}

TEST(InsetCollider, SwitchesADisabledSwarmOnForThePlayerWhenArmed) {
    struct Case {
        const char* name;
        bool armed, player, swarmEnabled;
        // The insects expected at the end; above 0 it also means the swarm component must be
        // enabled.
        int expected;
    };
    const Case cases[] = {
        {"armed, player", true, true, false, 4},
        {"not armed", false, true, false, 0},
        {"someone else", true, false, false, 0},
        {"already on", true, true, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swarm s;
        s.swarm->TheNumberCockroach = 4;
        s.swarm->Cockroach.resize(4);
        // Only the component is switched off. Its object is active, so a swarm left disabled stays
        // at 0 insects until the trigger enables it.
        s.swarm->SetEnabled(c.swarmEnabled);
        s.obj.SetActive(true);
        GameObject& volume = s.w.Create("Volume");
        auto& col = volume.AddComponent<game::InsetCollider>();
        col._Insects = s.swarm;
        col.OnInsectsTrigger = c.armed;
        GameObject& walker = s.w.Create("Walker");
        walker.tag = c.player ? "Player" : "Untagged";
        auto& wc = walker.AddComponent<BoxCollider>();
        s.w.Tick(2);
        // The entry is called directly with the walker's collider, so the result depends on the
        // arming and the tag, not on where the two objects stand.
        col.OnTriggerEnter(wc);
        s.w.Tick(2);
        EXPECT_EQ(s.swarm->count(), c.expected);
        EXPECT_EQ(s.swarm->enabled(), c.expected > 0);
    }
}

}  // namespace
