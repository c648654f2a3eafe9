// Animator: name hashes, transition order, exit times, any-state, triggers, conditions on
// numbers and flags, transitions with a duration, and bad controller entries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Engine.h"
#include "engine/reflect/FieldIO.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// Drives Animator controllers written as JSON and checks which state a layer is in after a given
// number of 0.1 s frames. A test sets parameters by name or by hashed id, ticks the world, and
// reads the current state, the state info or the recorded events; transitions are taken during the
// tick, while Play and a controller swap show at once. Walker supplies a ready object for the
// tests that share one controller. Others load their own for fades, clips, swaps and bad entries.
// Name hashing and single conditions are checked without a world.
TEST(AnimatorHash, IsSignedCrc32OfTheName) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"a", 0xE8B7BE43u},
    };
    for (auto& [name, crc] : cases)
        EXPECT_EQ(Animator::StringToHash(name), static_cast<int32_t>(crc)) << name;
    // The unsigned value 3421780262 is above the largest int32_t, so it reads as 3421780262 -
    // 4294967296 = -873187034. Ids stored as signed numbers depend on this.
    EXPECT_EQ(Animator::StringToHash("123456789"), -873187034) << "read as a signed int";
}

// Idle -> Walk when Speed > 0.5; Walk -> Idle when Speed < 0.1; Walk -> Run when Running;
// any state -> Hit on the trigger; Hit -> Idle at its exit time; Idle -> Sit when Mode == 2.
constexpr const char* kController = R"({"name":"walker",
  "parameters":[{"name":"Speed","type":"float"},{"name":"Running","type":"bool"},
                {"name":"Mode","type":"int","default":1},{"name":"Hit","type":"trigger"}],
  "layers":[{"name":"Base Layer","default":"Idle","states":[
      {"name":"Idle","tag":"Calm","length":1,"loop":true},
      {"name":"Walk","length":1,"loop":true},
      {"name":"Run","length":0.5,"speed":2,"loop":true},
      {"name":"Hit","tag":"Hurt","length":0.95},
      {"name":"Sit","length":2}],
    "transitions":[
      {"from":"Idle","to":"Walk","conditions":[{"parameter":"Speed","mode":"Greater","threshold":0.5}]},
      {"from":"Idle","to":"Sit","conditions":[{"parameter":"Mode","mode":"Equals","threshold":2}]},
      {"from":"Walk","to":"Run","conditions":[{"parameter":"Running","mode":"If"}]},
      {"from":"Walk","to":"Idle","conditions":[{"parameter":"Speed","mode":"Less","threshold":0.1}]},
      {"from":"Run","to":"Walk","conditions":[{"parameter":"Running","mode":"IfNot"}]},
      {"from":"Any State","to":"Hit","conditions":[{"parameter":"Hit","mode":"If"}]},
      {"from":"Hit","to":"Idle","hasExitTime":true,"exitTime":1},
      {"from":"Sit","to":"Idle","conditions":[{"parameter":"Mode","mode":"NotEqual","threshold":2}]}]}]})";

// An object running kController, already in Idle. The member order matters: g is created from w
// and an is added to g, so w must be declared first and g before an.
struct Walker {
    AnimWorld w;
    GameObject& g = w.Create("Walker");
    Animator& an = g.Add<Animator>();
    Walker() {
        an.controller = &w.Controller(kController);
        // This frame binds the controller and enters the default state. It also moves Idle on by
        // 0.1 s, which tests that read times have to count.
        w.Tick();
    }
};

struct Step {
    const char* action;  // "float Speed 1", "bool Running 1", "int Mode 2", "trigger Hit"
    // With 0 frames the action is applied but no transition is taken yet, so several values can be
    // set before the same frame.
    int frames;
    const char* state;  // layer 0's state afterwards
};

TEST(Animator, TransitionsFollowTheConditionsInOrder) {
    // A script runs from its first step to its last on one Walker, so parameters set in early
    // steps still hold in later ones. The order of transitions in kController is part of what is
    // tested: moving an entry there can change the expected states here.
    const std::vector<std::vector<Step>> scripts = {
        {{"float Speed 0.4", 2, "Idle"},
         {"float Speed 0.6", 1, "Walk"},
         {"float Speed 0.05", 1, "Idle"}},
        {{"float Speed 1", 1, "Walk"}, {"bool Running 1", 1, "Run"}, {"bool Running 0", 1, "Walk"}},
        // Running and slow at once: Walk's own list puts Run before Idle.
        {{"float Speed 1", 1, "Walk"}, {"float Speed 0", 0, "Walk"}, {"bool Running 1", 1, "Run"}},
        {{"int Mode 2", 1, "Sit"}, {"int Mode 3", 1, "Idle"}},
        // Both hold in Idle: the first listed (Walk) wins.
        {{"int Mode 2", 0, "Idle"}, {"float Speed 1", 1, "Walk"}},
        // The any-state transition goes before the state's own ones.
        {{"float Speed 1", 0, "Idle"}, {"trigger Hit", 1, "Hit"}},
        // Hit leaves at its exit time (the end of its 0.95 s) and not before.
        {{"trigger Hit", 1, "Hit"}, {"", 9, "Hit"}, {"", 1, "Idle"}},
        // A threshold itself passes neither Greater nor Less.
        {{"float Speed 0.5", 1, "Idle"},
         {"float Speed 0.6", 1, "Walk"},
         {"float Speed 0.1", 1, "Walk"}},
        // A value set long before counts as soon as a state that asks for it is entered, by a
        // transition or by Play, with nothing set again.
        {{"bool Running 1", 2, "Idle"}, {"float Speed 1", 1, "Walk"}, {"", 1, "Run"}},
        {{"bool Running 1", 1, "Idle"}, {"play Walk", 0, "Walk"}, {"", 1, "Run"}},
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        // A new Walker per script, so no parameter or pending trigger leaks from one script into
        // the next.
        Walker t;
        for (const Step& s : scripts[i]) {
            std::string a = s.action, kind, name;
            std::istringstream in(a);
            // Trigger, play and empty actions carry no number, and v then stays 0. An empty action
            // also leaves kind empty, so no branch matches and the step just lets time pass.
            float v = 0;
            in >> kind >> name >> v;
            if (kind == "float") t.an.SetFloat(name, v);
            if (kind == "bool") t.an.SetBool(name, v != 0);
            // Numbers are read as float for the three value kinds; the small whole numbers used
            // for Mode convert exactly.
            if (kind == "int") t.an.SetInteger(name, static_cast<int>(v));
            if (kind == "trigger") t.an.SetTrigger(name);
            if (kind == "play") t.an.Play(name);
            t.w.Tick(s.frames);
            EXPECT_EQ(t.an.currentState(), s.state) << "script " << i << " after \"" << a << "\"";
        }
    }
}

TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Walker t;
    t.an.SetTrigger("Hit");
    t.w.Tick();
    EXPECT_EQ(t.an.currentState(), "Hit");
    // Hit lasts 0.95 s and starts at 0 in the frame that enters it. After nine more frames it is
    // at 0.9 s, and the tenth takes it to 1.0 s, past its exit time.
    t.w.Tick(10);
    EXPECT_EQ(t.an.currentState(), "Idle") << "the used trigger does not send it back to Hit";
    t.an.SetTrigger("Hit");
    t.an.ResetTrigger("Hit");
    // Idle would go to Hit in the first of these frames if the trigger were still set.
    t.w.Tick(2);
    EXPECT_EQ(t.an.currentState(), "Idle") << "a reset trigger fires nothing";
    EXPECT_EQ(t.w.Count("animator-state", "Base Layer:Hit"), 1);
    // Entering the default state is recorded like any other entry, so Idle counts once at the
    // start and once after Hit.
    EXPECT_EQ(t.w.Count("animator-state", "Base Layer:Idle"), 2) << "the default, then back";
}

TEST(Animator, StateInfoHashesTagsAndTime) {
    Walker t;
    t.w.Tick(4);  // 0.5 s into Idle: the first frame binds and advances too
    AnimatorStateInfo i = t.an.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(i.IsName("Idle"));
    // A state answers to its short name and to the layer name, a dot and the state name. The two
    // have separate hashes, checked below.
    EXPECT_TRUE(i.IsName("Base Layer.Idle"));
    EXPECT_FALSE(i.IsName("Walk"));
    EXPECT_TRUE(i.IsTag("Calm"));
    EXPECT_EQ(i.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(i.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(i.tagHash, Animator::StringToHash("Calm"));
    EXPECT_NEAR(i.normalizedTime, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(i.length, 1);
    EXPECT_FALSE(t.an.IsInTransition(0));

    t.an.SetBool("Running", true);  // or Run leaves for Walk at once
    // The third argument is a share of the state's length, not seconds: 0.5 starts Run 0.25 s into
    // its 0.5 s. The jump shows without a tick.
    t.an.Play("Run", 0, 0.5f);
    // The info is a copy taken at the time of the call, so it has to be fetched again after Play.
    i = t.an.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(i.IsName("Run"));
    EXPECT_NEAR(i.normalizedTime, 0.5f, 1e-5);
    t.an.speed = 0.5f;
    t.w.Tick();  // 0.1 s x 0.5 x state speed 2 = 0.1 s of a 0.5 s state
    // The step of 0.1 s is 0.2 of the 0.5 s state, which takes the normalized time from 0.5 to
    // 0.7.
    EXPECT_NEAR(t.an.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-4);
    EXPECT_EQ(ValueAs<std::string>(*t.an.classInfo()->Read(&t.an, "currentState")), "Run");
}

TEST(Animator, ParametersKeepTheirTypesAndDefaults) {
    Walker t;
    EXPECT_EQ(t.an.GetInteger("Mode"), 1) << "default";
    t.an.SetFloat("Speed", 0.25f);
    t.an.SetBool("Running", true);
    EXPECT_FLOAT_EQ(t.an.GetFloat("Speed"), 0.25f);
    EXPECT_TRUE(t.an.GetBool("Running"));
    // Mode is an int, so the float setter must leave it at its default of 1 instead of converting
    // the 7.
    t.an.SetFloat("Mode", 7);  // wrong type: warned, ignored
    t.an.SetFloat("Nope", 7);
    EXPECT_EQ(t.an.GetInteger("Mode"), 1);
    int warnings = 0;
    for (auto& e : t.w.log().entries())
        warnings += e.text.find("Animator.SetFloat") != std::string::npos;
    // One warning for the wrong type and one for the unknown name.
    EXPECT_EQ(warnings, 2);
}

// A ring of three states: a trigger with a 0.3 s fade, then two transitions on exit time without a
// fade. The layer is given no name, and its events below still read "Base Layer". The trigger
// condition leaves out its mode, which is accepted here.
constexpr const char* kBlend = R"({"name":"door",
  "parameters":[{"name":"Open","type":"trigger"}],
  "layers":[{"default":"Closed","states":[
      {"name":"Closed","length":1,"loop":true},{"name":"Opening","length":1},
      {"name":"Open","length":1,"loop":true}],
    "transitions":[
      {"from":"Closed","to":"Opening","conditions":[{"parameter":"Open"}],"duration":0.3},
      {"from":"Opening","to":"Open","hasExitTime":true,"exitTime":0.45},
      {"from":"Open","to":"Closed","hasExitTime":true,"exitTime":0.25}]}]})";

TEST(Animator, TransitionsWithADurationAndLoopingExitTimes) {
    AnimWorld w;
    GameObject& g = w.Create("Door");
    auto& an = g.Add<Animator>();
    an.controller = &w.Controller(kBlend);
    w.Tick();
    an.SetTrigger("Open");
    // The trigger is taken in this frame and the fade starts, with Opening at time 0.
    w.Tick();
    EXPECT_TRUE(an.IsInTransition(0));
    EXPECT_EQ(an.currentState(), "Closed") << "the source stays current while it fades";
    EXPECT_TRUE(an.GetNextAnimatorStateInfo(0).IsName("Opening"));
    w.Tick(3);
    EXPECT_FALSE(an.IsInTransition(0));
    EXPECT_EQ(an.currentState(), "Opening");
    // Opening's time has been running since the fade began, so it enters as current at 0.3 and not
    // at 0. The exit time checked next depends on this.
    EXPECT_NEAR(an.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4);
    EXPECT_EQ(an.GetNextAnimatorStateInfo(0).shortNameHash, 0) << "no next state";
    // Two more frames bring Opening from 0.3 to 0.5, past 0.45. One frame would stop at 0.4.
    w.Tick(2);
    EXPECT_EQ(an.currentState(), "Open") << "exit time 0.45 passed";
    // Open loops and leaves once its time passes 0.25 of a loop.
    w.Tick(2);
    EXPECT_EQ(an.currentState(), "Open");
    // Open is at 0.2 after two frames and at 0.3 after this third one, so it leaves on its first
    // loop and does not wait for the end.
    w.Tick(1);
    EXPECT_EQ(an.currentState(), "Closed");
    auto states = w.trace().OfKind("animator-state");
    std::vector<std::string> seen;
    for (auto& e : states) seen.push_back(e.detail);
    // One event per state entered, in order, including the default at the start and Closed again
    // at the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"Base Layer:Closed", "Base Layer:Opening",
                                              "Base Layer:Open", "Base Layer:Closed"}));
    EXPECT_EQ(states.front().subject, "Door");
}

struct BadController {
    // A std::string, unlike the message, because several entries are joined from pieces at run
    // time.
    std::string entry;
    const char* message;
};

TEST(AnimatorAssets, BadEntriesNameTheEntry) {
    // Shared by the entries that need two valid states, so that the one mistake added to an entry
    // is what gets refused.
    const std::string states = R"("states":[{"name":"A"},{"name":"B"}])";
    // The entries cover unknown names on both ends of a transition, an unknown default, parameter
    // or clip, a transition with nothing to start it, a mode that does not suit a float, and an
    // unknown parameter type. All of them have to be caught at load, before an Animator uses the
    // controller.
    const BadController cases[] = {
        {R"("layers":[{)" + states +
             R"(,"transitions":[{"from":"A","to":"Nope","hasExitTime":true}]}])",
         "unknown state \"Nope\""},
        {R"("layers":[{)" + states +
             R"(,"transitions":[{"from":"Gone","to":"B","hasExitTime":true}]}])",
         "unknown state \"Gone\""},
        {R"("layers":[{)" + states + R"(,"default":"C"}])", "unknown default state \"C\""},
        {R"("layers":[{)" + states + R"(,"transitions":[{"from":"A","to":"B"}]}])",
         "needs a condition or an exit time"},
        {R"("parameters":[{"name":"X","type":"float"}],"layers":[{)" + states +
             R"(,"transitions":[{"from":"A","to":"B","conditions":[{"parameter":"X","mode":"If"}]}]}])",
         "a number takes"},
        {R"("layers":[{)" + states +
             R"(,"transitions":[{"from":"A","to":"B","conditions":[{"parameter":"Y"}]}]}])",
         "unknown parameter \"Y\""},
        {R"("parameters":[{"name":"X","type":"double"}],"layers":[{)" + states + "}]",
         "unknown parameter type \"double\""},
        {R"("layers":[{"states":[{"name":"A","clip":"none"}]}])",
         "no animation clip named \"none\""},
    };
    for (const BadController& c : cases) {
        AnimWorld w;
        auto file = std::filesystem::temp_directory_path() /
                    ("nt-ctrl-" + std::to_string(reinterpret_cast<uintptr_t>(&c)) + ".json");
        // An entry is placed inside the controller object after its name, so it holds bare members
        // without outer braces. The stream closes at the end of the statement, so Load sees the
        // whole file.
        std::ofstream(file) << R"({"controllers":[{"name":"ctrl",)" << c.entry << "}]}";
        try {
            w.db().Load(file.string());
            // Reached when Load did not throw, which means a bad entry got through.
            ADD_FAILURE() << "accepted " << c.entry;
        } catch (const SceneError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("controllers \"ctrl\""), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
        std::filesystem::remove(file);
    }
}

// A controller state with a clip poses the object like the clip does.
TEST(Animator, StateClipsPoseTheObject) {
    AnimWorld w;
    // The clip has to be in the database before the controller that names it, since a clip name
    // that is not found is refused at load.
    w.Clip(
        R"({"name":"nod","length":1,"wrapMode":"Loop","curves":[{"property":"localRotation.x","keys":[[0,0],[1,40]]}]})");
    GameObject& g = w.Create("Doll");
    auto& an = g.Add<Animator>();
    // The state gives neither a loop flag nor a default, so looping comes from the clip's wrap
    // mode and the layer starts in its one state.
    an.controller =
        &w.Controller(R"({"name":"doll","layers":[{"states":[{"name":"Nod","clip":"nod"}]}]})");
    w.Tick(6);
    EXPECT_TRUE(an.GetCurrentAnimatorStateInfo(0).loop) << "a looping clip makes a looping state";
    EXPECT_NEAR(g.transform().localEulerAngles().x, 24, 1e-2) << "0.6 s of 40 degrees a second";
}

TEST(Animator, ParametersByIdActLikeTheirNames) {
    // Two separate worlds get the same steps, one by name and one by id, and must end in the same
    // state.
    Walker byName, byId;
    const int32_t speed = Animator::StringToHash("Speed");
    const int32_t running = Animator::StringToHash("Running");
    const int32_t mode = Animator::StringToHash("Mode");
    const int32_t hit = Animator::StringToHash("Hit");
    EXPECT_EQ(byId.an.GetInteger(mode), 1) << "default";
    byName.an.SetFloat("Speed", 1);
    byId.an.SetFloat(speed, 1);
    EXPECT_FLOAT_EQ(byId.an.GetFloat(speed), 1);
    // Set by id and read by name: both ways reach the same stored value, not two copies.
    EXPECT_FLOAT_EQ(byId.an.GetFloat("Speed"), 1);
    byName.w.Tick();
    byId.w.Tick();
    EXPECT_EQ(byId.an.currentState(), "Walk");
    byName.an.SetBool("Running", true);
    byId.an.SetBool(running, true);
    EXPECT_TRUE(byId.an.GetBool(running));
    byName.w.Tick();
    byId.w.Tick();
    EXPECT_EQ(byId.an.currentState(), "Run");
    byId.an.SetTrigger(hit);
    byId.an.ResetTrigger(hit);
    // Only byId ticks here, so its clock is one frame ahead of byName. That does not matter,
    // because Run loops and Running stays true.
    byId.w.Tick();
    EXPECT_EQ(byId.an.currentState(), "Run") << "a reset trigger fires nothing";
    byName.an.SetTrigger("Hit");
    byId.an.SetTrigger(hit);
    byName.w.Tick();
    byId.w.Tick();
    EXPECT_EQ(byId.an.currentState(), "Hit");
    EXPECT_EQ(byId.an.currentState(), byName.an.currentState());
    byId.an.SetInteger(mode, 2);
    EXPECT_EQ(byId.an.GetInteger("Mode"), 2);
}

TEST(Animator, AnIdOfNoParameterOrOfAnotherTypeIsWarnedOnceAndIgnored) {
    Walker t;
    const int32_t mode = Animator::StringToHash("Mode");
    // Two calls with the same bad id give a single warning, so code that sets a parameter in each
    // frame does not fill the log.
    t.an.SetFloat(mode, 7);  // an int parameter
    t.an.SetFloat(mode, 8);
    t.an.SetFloat(Animator::StringToHash("Nope"), 7);
    EXPECT_EQ(t.an.GetInteger(mode), 1) << "unchanged";
    std::vector<std::string> warnings;
    for (auto& e : t.w.log().entries())
        if (e.text.find("Animator.SetFloat") != std::string::npos) warnings.push_back(e.text);
    // One for Mode, in spite of its two calls, and one for the unknown id. ASSERT guards the
    // indexing below.
    ASSERT_EQ(warnings.size(), 2u);
    // The caller passed just a number, yet the warning can give the name, because the id belongs
    // to a parameter of the controller.
    EXPECT_NE(warnings[0].find("parameter \"Mode\" is a int, not a float"), std::string::npos)
        << warnings[0];
    // An id that matches no parameter cannot be turned back into a name, so the warning speaks of
    // the id.
    EXPECT_NE(warnings[1].find("no parameter of id"), std::string::npos) << warnings[1];
}

// Speed appears in kController too, but as a float; here it is an int with default 3. That shows
// whether a value or type survives a swap by name.
constexpr const char* kLevels = R"({"name":"levels",
  "parameters":[{"name":"Level","type":"float"},{"name":"Speed","type":"int","default":3}],
  "layers":[{"default":"Low","states":[{"name":"Low"},{"name":"High"}],
    "transitions":[{"from":"Low","to":"High","conditions":[{"parameter":"Level","mode":"Greater","threshold":0.5}]}]}]})";

// A value set in the frame a controller is swapped in belongs to the new controller, by name
// or by id; the old controller's parameters are gone with it.
TEST(Animator, ParametersSetRightAfterAControllerSwapReachTheNewController) {
    for (bool byId : {false, true}) {
        Walker t;
        t.an.SetFloat("Speed", 1);
        t.w.Tick();
        // The old controller must have left its default state first, so that the reset seen after
        // the swap is a real change.
        ASSERT_EQ(t.an.currentState(), "Walk");
        // No tick follows before the next calls. The setter itself has to notice the new
        // controller, or the value would go to the old parameters and be lost when the new ones
        // are set up.
        t.an.controller = &t.w.Controller(kLevels);
        if (byId)
            t.an.SetFloat(Animator::StringToHash("Level"), 1);
        else
            t.an.SetFloat("Level", 1);
        EXPECT_FLOAT_EQ(t.an.GetFloat("Level"), 1) << byId;
        EXPECT_EQ(t.an.currentState(), "Low") << "the new controller's default state";
        // The old float Speed was 1; reading 3 shows that nothing was carried over.
        EXPECT_EQ(t.an.GetInteger("Speed"), 3) << "a parameter of the old name takes its default";
        // Level is 1, above the threshold of 0.5, so the value set before this first frame moves
        // Low to High in it.
        t.w.Tick();
        EXPECT_EQ(t.an.currentState(), "High") << byId;
        t.an.SetBool("Running", true);  // the old controller's
        int warnings = 0;
        for (auto& e : t.w.log().entries())
            warnings += e.text.find("no parameter named \"Running\"") != std::string::npos;
        // Running exists in the old controller alone, so setting it now must be reported as an
        // unknown name.
        EXPECT_EQ(warnings, 1) << byId;
    }
}

TEST(Animator, PlaysItsCurrentStatesByStateOrClipName) {
    AnimWorld w;
    w.Clip(
        R"({"name":"creak","length":1,"curves":[{"property":"localPosition.x","keys":[[0,0],[1,1]]}]})");
    GameObject& g = w.Create("Door");
    auto& an = g.Add<Animator>();
    const Playable& p = an;
    EXPECT_FALSE(p.IsPlayingAny()) << "no controller";
    EXPECT_EQ(p.DescribePlaying(), "stopped");
    // Opening plays the clip "creak" and can be asked for by either name, while Closed has no clip
    // and answers to its state name alone.
    an.controller = &w.Controller(R"({"name":"creaky",
      "parameters":[{"name":"Open","type":"trigger"}],
      "layers":[{"default":"Closed","states":[{"name":"Closed","length":1,"loop":true},
        {"name":"Opening","clip":"creak"}],
      "transitions":[{"from":"Closed","to":"Opening","conditions":[{"parameter":"Open"}],
        "duration":0.3}]}]})");
    w.Tick();
    EXPECT_TRUE(p.IsPlayingAny());
    EXPECT_TRUE(p.IsPlayingClip("Closed"));
    EXPECT_FALSE(p.IsPlayingClip("Opening"));
    EXPECT_FALSE(p.IsPlayingClip("creak"));
    EXPECT_EQ(p.DescribePlaying(), "playing 'Closed'");
    an.SetTrigger("Open");
    // The fade starts in this frame, and for its length both the source and the next state count
    // as playing.
    w.Tick();
    ASSERT_TRUE(an.IsInTransition(0));
    EXPECT_TRUE(p.IsPlayingClip("Closed")) << "the source plays while it fades";
    EXPECT_TRUE(p.IsPlayingClip("Opening"));
    EXPECT_TRUE(p.IsPlayingClip("creak")) << "the next state's clip";
    EXPECT_EQ(p.DescribePlaying(), "playing 'Closed' into 'Opening'");
    // Three frames end the 0.3 s fade. Opening is then 0.3 s into its 1 s clip, so it is still
    // playing.
    w.Tick(3);
    EXPECT_FALSE(p.IsPlayingClip("Closed"));
    EXPECT_TRUE(p.IsPlayingClip("creak"));
    an.SetEnabled(false);
    // The state is kept but the animator is switched off, so the queries must look at the enabled
    // flag and not just at the current state.
    w.Tick();
    EXPECT_FALSE(p.IsPlayingAny()) << "a disabled animator plays nothing";
    EXPECT_FALSE(p.IsPlayingClip("Opening"));
    EXPECT_EQ(p.DescribePlaying(), "stopped");
}

// A condition kept as a range of passing values passes exactly the values its comparison
// passes, at and around the threshold, at the infinities and for a NaN.
TEST(AnimatorPlanCondition, PassesWhatItsComparisonPasses) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two zeros compare equal, so they must act as the same threshold. Nothing is greater than
    // inf or less than -inf, and a NaN threshold lets NotEqual pass everything and the other
    // threshold comparisons nothing.
    const float thresholds[] = {0, -0.0f, 0.5f, -2, 1e-38f, inf, -inf, nan};
    std::vector<float> values = {0, -0.0f, 1, -1, inf, -inf, nan, 1e-45f, -1e-45f};
    // Adds the threshold itself and the nearest float on both sides of it. A range bound that is
    // one float off gives a wrong answer there and may look right everywhere else. With 9 fixed
    // values and 3 for each of 8 thresholds, 33 values are tried.
    for (float t : thresholds)
        for (float v : {t, std::nextafter(t, inf), std::nextafter(t, -inf)}) values.push_back(v);
    using M = AnimatorConditionMode;
    // The plain comparisons serve as the reference. For a NaN value, If and NotEqual are true and
    // the rest false, which a range check has to reproduce. NotEqual also passes values on both
    // sides of the threshold, not one unbroken stretch. If and IfNot ignore the threshold.
    const std::pair<M, bool (*)(float, float)> modes[] = {
        {M::If, [](float v, float) { return v != 0; }},
        {M::IfNot, [](float v, float) { return v == 0; }},
        {M::Greater, [](float v, float t) { return v > t; }},
        {M::Less, [](float v, float t) { return v < t; }},
        {M::Equals, [](float v, float t) { return v == t; }},
        {M::NotEqual, [](float v, float t) { return v != t; }},
    };
    for (auto& [mode, expected] : modes)
        for (float t : thresholds) {
            // Built once per mode and threshold and then asked about many values, so Passes must
            // give its answer from what Make stored.
            AnimatorPlan::Condition c = AnimatorPlan::Condition::Make(0, mode, t);
            for (float v : values)
                EXPECT_EQ(c.Passes(v), expected(v, t))
                    << "mode " << int(mode) << ", threshold " << t << ", value " << v;
        }
}

}  // namespace
