// The haunted dolls: each plays its clips in step with the states its controller is in, at its
// delays, and never moves the controller itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Assets.h"
#include "game/haunted/Dolls.h"
#include "support/Game.h"

using namespace engine;

namespace {

constexpr double kFrame = test::kFrame;

// A doll on its own object: an animator whose states the test enters by name (or through a
// half-second transition fired by the trigger "To <state>"), an audio source and five clips
// "s0" to "s4" of the given lengths.
struct DollRig {
    test::TestWorld w = test::CodeWorld();
    GameObject& obj = w.Create("Doll");
    Animator* animator = nullptr;
    AudioSource* source = nullptr;
    game::DollFields* doll = nullptr;

    template <class T>
    T& Make(const std::vector<std::string>& states, std::vector<float> lengths = {1, 1, 1, 1, 1},
            const char* first = "Idle") {
        nlohmann::json j;
        j["name"] = "doll";
        nlohmann::json layer{{"name", "Base Layer"}, {"default", first}};
        layer["states"].push_back({{"name", "Idle"}, {"length", 100}, {"loop", true}});
        for (const auto& s : states) {
            layer["states"].push_back({{"name", s}, {"length", 100}, {"loop", true}});
            j["parameters"].push_back({{"name", "To " + s}, {"type", "trigger"}});
            layer["transitions"].push_back(
                {{"from", "Any State"},
                 {"to", s},
                 {"duration", 0.5},
                 {"conditions", {{{"parameter", "To " + s}, {"mode", "If"}}}}});
        }
        j["layers"].push_back(layer);
        auto& db = w.app().Get<AssetDatabase>();
        auto owned = AnimatorController::FromJson(j, db);
        AnimatorController* controller = owned.get();
        db.Add("controllers", std::move(owned));
        obj.SetActive(false);
        animator = &obj.AddComponent<Animator>();
        animator->controller = controller;
        source = &obj.AddComponent<AudioSource>();
        source->playOnAwake = false;
        T& d = obj.AddComponent<T>();
        for (size_t k = 0; k < lengths.size(); ++k)
            d.sounds.push_back(&test::AddClip(w.app(), "s" + std::to_string(k), lengths[k]));
        doll = &d;
        return d;
    }
    void Start() { obj.SetActive(true); }
    void Enter(const std::string& state) { animator->Play(state, 0); }
    void Transit(const std::string& state) { animator->SetTrigger("To " + state); }

    struct Played {
        std::string clip;
        double at;
    };
    std::vector<Played> played() {
        std::vector<Played> out;
        for (auto& e : w.trace().OfKind("sound-played"))
            if (e.subject == "Doll") out.push_back({e.detail, e.time});
        return out;
    }
    std::string clips() {
        std::string s;
        for (auto& p : played()) s += (s.empty() ? "" : " ") + p.clip;
        return s;
    }
};

// What a doll plays while the test moves its controller: at each time, the state entered (or
// transited to, with a leading '>'), and at the end the clips played in order, each either a
// gap after the one before (at least as long as written, at most a few frames longer: the passes
// and advances take a frame each) or, where a state change sets it off, at a time of the run.
struct Play {
    std::string clip;
    double gap;
    double at = -1;
};
Play At(const char* clip, double at) {
    return {clip, 0, at};
}

struct Timeline {
    const char* doll;
    const char* first;  // the controller's default state
    std::vector<std::pair<double, std::string>> moves;
    double runTo;
    std::vector<Play> plays;
};

template <class T>
void RunTimeline(const Timeline& t, const std::vector<std::string>& states) {
    SCOPED_TRACE(t.doll);
    DollRig rig;
    rig.Make<T>(states, {1, 1, 1, 1, 1}, t.first);
    rig.Start();
    double now = 0;
    for (const auto& [at, state] : t.moves) {
        rig.w.RunFor(at - now);
        now = at;
        if (state[0] == '>')
            rig.Transit(state.substr(1));
        else
            rig.Enter(state);
    }
    rig.w.RunFor(t.runTo - now);
    auto played = rig.played();
    ASSERT_EQ(played.size(), t.plays.size()) << rig.clips();
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        const Play& p = t.plays[i];
        EXPECT_EQ(played[i].clip, p.clip) << rig.clips();
        if (i == 0 && p.at < 0) continue;
        double from = p.at >= 0 ? 0 : played[i - 1].at;
        double expected = p.at >= 0 ? p.at : p.gap;
        EXPECT_GE(played[i].at - from, expected - 1e-6);
        EXPECT_LE(played[i].at - from, expected + 4 * kFrame);
    }
}

TEST(HauntedDolls, SoundsFollowTheControllersStatesAtTheirDelays) {
    // Every clip lasts one second.
    RunTimeline<game::HauntedBabyDoll>(
        {"baby",
         "Idle",
         {{1, "Bug"}, {4, "HeadBug"}},
         7.5,
         // s0 in "Bug"; s1 after the 0.6 s waits that find s0 still playing; three strikes
         // of s0 in "HeadBug", each as soon as the last has ended (0.5 s wait, a pass, then idle).
         {At("s0", 1), {"s1", 1.2}, At("s0", 4), {"s0", 1}, {"s0", 1}}},
        {"Bug", "HeadBug"});
    RunTimeline<game::HauntedDemonicDoll>(
        {"demonic",
         "Idle",
         {{1, "Look right"}},
         13.5,
         // Only the first look is watched; the rest follow by timing, round to the first look.
         {At("s0", 1),
          {"s1", 1 + 1.55},
          {"s2", 1 + 0.6},
          {"s0", 1},
          {"s1", 1 + 1.55},
          {"s3", 1},
          {"s4", 1 + 1},
          {"s0", 1}}},
        {"Look right"});
    RunTimeline<game::HauntedHalloweenDoll>(
        {"halloween",
         "Idle",
         {{1, "Left Turn - laugh 0"}, {6, "CL"}, {8.5, "Idle"}, {9, "Right Turn - laugh"}},
         14,
         // s2, then s0 0.3 s after it ends; 2.9 s after that the giggle s1 loops through "CL";
         // then the right turn's pair.
         {At("s2", 1),
          {"s0", 1.3},
          {"s1", 1 + 2.9},
          {"s1", 1},
          {"s1", 1},
          At("s2", 9),
          {"s0", 1.4}}},
        {"Left Turn - laugh 0", "CL", "Right Turn - laugh"});
    RunTimeline<game::HauntedIgor>(
        {"igor",
         "Box Handle",
         {{2.5, "Idle"}, {3, "Char - Seek"}, {6, "Char / Box - End"}},
         7,
         // The handle's clip loops while the handle turns; then s1 and s2 0.2 s apart; s3 1.2 s
         // after s2 has ended, in the seek; at the end s4 and s1 0.6 s later.
         {At("s0", 0),
          {"s0", 1},
          {"s0", 1},
          At("s1", 2.5),
          {"s2", 0.2},
          {"s3", 1 + 1.2},
          At("s4", 6),
          {"s1", 0.6}}},
        {"Box Handle", "Char - Seek", "Char / Box - End"});
    RunTimeline<game::HauntedVentriloquistDoll>(
        {"ventriloquist",
         "Idle",
         {{1, "Creepiness#1 PART 1"}, {3, "Creepiness2"}, {7, ">STAND UP"}, {9, ">Creepiness#3"}},
         12,
         // s0 0.4 s in; s1 after the 3.6 s wait; s2 as the transition starts; s3 0.5 s into it.
         {At("s0", 1.4), {"s1", 3.6}, At("s2", 7), At("s3", 9.5)}},
        {"Creepiness#1 PART 1", "Creepiness2", "STAND UP", "Creepiness#3"});
}

TEST(HauntedDolls, ADollWhoseFirstStateNeverComesStaysSilentAndNeverMovesItsController) {
    auto silent = [](auto tag, const char* name) {
        using T = typename decltype(tag)::type;
        SCOPED_TRACE(name);
        DollRig rig;
        rig.Make<T>({"Bug", "Look right", "Left Turn - laugh 0", "Creepiness#1 PART 1"});
        rig.Start();
        rig.w.RunFor(12);
        EXPECT_EQ(rig.clips(), "");
        EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    };
    silent(std::type_identity<game::HauntedBabyDoll>{}, "baby");
    silent(std::type_identity<game::HauntedDemonicDoll>{}, "demonic");
    silent(std::type_identity<game::HauntedHalloweenDoll>{}, "halloween");
    silent(std::type_identity<game::HauntedVentriloquistDoll>{}, "ventriloquist");
}

TEST(HauntedDolls, TheVentriloquistsLastTwoSoundsComeOnlyWithTheirTransitions) {
    DollRig rig;
    auto& d = rig.Make<game::HauntedVentriloquistDoll>(
        {"Creepiness#1 PART 1", "Creepiness2", "STAND UP", "Creepiness#3"});
    rig.Start();
    rig.Enter("Creepiness#1 PART 1");
    rig.w.RunFor(1.5);
    rig.Enter("Creepiness2");
    rig.w.RunFor(5);
    ASSERT_EQ(rig.clips(), "s0 s1");
    ASSERT_EQ(d._iterations, 2);
    rig.Enter("STAND UP");  // resting in the state, no transition into it
    rig.w.RunFor(3);
    EXPECT_EQ(rig.clips(), "s0 s1");
    rig.Enter("Idle");
    rig.w.Tick();
    rig.Transit("STAND UP");
    rig.w.RunFor(0.3);
    EXPECT_EQ(rig.clips(), "s0 s1 s2");
    EXPECT_EQ(d._iterations, 3);
}

TEST(HauntedDolls, TheBabyStartsOverOnlyAfterThreeHeadBugSounds) {
    DollRig rig;
    auto& d = rig.Make<game::HauntedBabyDoll>({"Bug", "HeadBug"});
    rig.Start();
    EXPECT_FLOAT_EQ(rig.source->volume, 0.3f);
    rig.Enter("Bug");
    rig.w.RunFor(3);
    rig.Enter("HeadBug");
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i) {
        rig.w.RunFor(1);
        steps.push_back(d._iterations);
    }
    EXPECT_EQ(rig.clips(), "s0 s1 s0 s0 s0");
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 0, 0, 0}));
    rig.Enter("Bug");
    rig.w.RunFor(0.2);
    EXPECT_EQ(rig.clips(), "s0 s1 s0 s0 s0 s0");
}

TEST(HauntedDolls, TheLaughingDollWaitsAgainWhileItsSourceStillPlays) {
    DollRig rig;
    rig.Make<game::HauntedLaughingDoll>({"Swinging", "Swinging 0", "Swinging 1"});
    AudioClip& other = test::AddClip(rig.w.app(), "other", 2);
    rig.Start();
    rig.Enter("Swinging");
    rig.w.RunFor(0.5);
    rig.Enter("Idle");  // the hold ends: silence, then step 1
    rig.w.Tick(3);
    double left = rig.w.time();
    rig.source->clip = &other;  // something else still sounding when the 1.5 s are up
    rig.source->Play();
    rig.w.RunFor(4);
    auto played = rig.played();
    ASSERT_EQ(rig.clips(), "s0 other s1");
    double at = played[2].at - left;
    EXPECT_GT(at, 3.0) << "a second 1.5-second wait, not the end of the other clip";
    EXPECT_LT(at, 3.0 + 6 * kFrame);
}

TEST(HauntedDolls, TheMonkeyLoopsOutsideBreathAndLaughsOncePerBreath) {
    DollRig rig;
    rig.Make<game::HauntedMonkeyDoll>({"Breath"}, {1, 0.5f, 0.5f});
    rig.Start();
    rig.w.RunFor(2.5);
    EXPECT_EQ(rig.clips(), "s0 s0 s0");
    rig.w.RunFor(0.6);  // s0 ends at 3
    rig.Enter("Breath");
    rig.w.RunFor(3);
    rig.Enter("Idle");
    rig.w.RunFor(0.1);
    rig.Enter("Breath");
    rig.w.RunFor(3);
    auto played = rig.played();
    std::vector<std::string> laughs;
    for (auto& p : played)
        if (p.clip != "s0") laughs.push_back(p.clip);
    ASSERT_EQ(laughs.size(), 2u) << rig.clips();
    for (auto& l : laughs) EXPECT_TRUE(l == "s1" || l == "s2") << l;
}

TEST(HauntedDolls, DescribeTheirCountersAndTheStateHashesTheyKeep) {
    test::RegisterGameClasses();
    struct Case {
        const char* cls;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"HauntedBabyDoll", {"sounds", "_audioSource", "iterations"}},
        {"HauntedMonkeyDoll", {"sounds", "_audioSource"}},
        {"HauntedVentriloquistDoll", {"sounds", "_audioSource", "iterations"}},
        {"HauntedDemonicDoll",
         {"sounds", "_audioSource", "_iterations", "neckTurn", "neckBack", "evilLaugh", "lookLeft",
          "neckBack2", "seek", "demonicMov"}},
        {"HauntedHalloweenDoll",
         {"sounds", "_audioSource", "_iterations", "sideLaugh", "sideLaugh2", "c1", "c2", "c3",
          "c4"}},
        {"HauntedLaughingDoll", {"sounds", "_audioSource", "_iterations"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const ClassInfo* info = ClassRegistry::Get().Find(c.cls);
        ASSERT_NE(info, nullptr);
        std::vector<std::string> names;
        for (auto& f : info->fields) names.push_back(f.name);
        EXPECT_EQ(names, c.fields);
    }
    game::HauntedDemonicDoll demonic;
    game::HauntedHalloweenDoll halloween;
    EXPECT_EQ(demonic.neckTurn, Animator::StringToHash("Look right"));
    EXPECT_EQ(demonic.neckBack2, Animator::StringToHash("Return from look left"));
    EXPECT_EQ(demonic.demonicMov, Animator::StringToHash("Creepy Movement"));
    EXPECT_EQ(halloween.sideLaugh, Animator::StringToHash("Left Turn - laugh 0"));
    EXPECT_EQ(halloween.c4, Animator::StringToHash("CL3"));
}

}  // namespace
