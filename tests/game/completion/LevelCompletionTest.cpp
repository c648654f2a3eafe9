/*
 * Runs the components that end a level on small hand-built scenes and checks the fade, the wait,
 * the order of destruction and the scene that loads. A table of cases drives one shared test: it
 * builds the objects, adds and links one component, starts it by message or by switching its
 * object on, then steps the clock to just before and just after the expected switch. Separate
 * tests cover repeated starts, lost references, lookup by tag and the longer prelude of level 9.
 * The last group builds its scene from JSON, so there the fields are linked by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/DeadLevel.h"
#include "game/flow/LevelCompletion.h"
#include "game/flow/LevelWin9L.h"
#include "support/Game.h"

using namespace engine;
using completiontest::kFrame;
using completiontest::LevelRun;
using game::FadeInOut;

namespace {

// The objects a level ending works on. The player and the controls outlive the scene switch,
// so only the member can have destroyed them.
struct LevelObjects {
    GameObject* player;
    GameObject* controls;
    GameObject* saveBatt;  // switched off
    GameObject* tvCub;     // switched on
};

// SaveBatt starts off and TVCub starts on, the opposite of what an ending may do to them, so a
// change by the component shows up in activeSelf().
LevelObjects MakeLevelObjects(LevelRun& run) {
    return {&run.Create("Player", "Player", true, true),
            &run.Create("Panelroot", "Panelroot", true, true),
            &run.Create("SaveBatt", "Untagged", false, true),
            &run.Create("TVCub", "Untagged", true, true)};
}

// Adds the member and links the fields it describes; members that find the player and the
// controls by tag get no links for them.
template <class T, bool FindsByTag = false>
void AddMember(GameObject& host, LevelRun&, const LevelObjects& o) {
    // The field checks below are ordinary runtime ifs, so both branches must compile: a T that
    // doesn't find by tag needs both PlayerPanelroot and Panelroot as C++ members, and InfoOf<T>
    // decides which one is linked. Only the FindsByTag test is constexpr and drops its block from
    // the instantiation.
    auto& m = host.AddComponent<T>();
    const ClassInfo& info = InfoOf<T>();
    auto described = [&](const char* field) { return info.FindField(field) != nullptr; };
    if constexpr (!FindsByTag) {
        m.Player = o.player;
        if (described("PlayerPanelroot"))
            m.PlayerPanelroot = o.controls;
        else
            m.Panelroot = o.controls;
    }
    if (described("SaveBatt")) m.SaveBatt = o.saveBatt;
    if (described("TVCub")) m.TVCub = o.tvCub;
}

// Level 9's ending also needs its lights, creatures, cameras and pause control.
void AddLevelWin9L(GameObject& host, LevelRun& run, const LevelObjects& o) {
    // The common links come first, because this call also adds the component that GetComponent
    // fetches on the next line.
    AddMember<game::LevelWin9L>(host, run, o);
    auto& m = *host.GetComponent<game::LevelWin9L>();
    auto obj = [&](const char* name, bool active) { return &run.Create(name, "Untagged", active); };
    // Objects the prelude switches start in the opposite state, so the step-by-step test can tell
    // a switched object from an untouched one.
    m.AIOFFPack = obj("AIOFFPack", true);
    m.AISteyPac = obj("AISteyPac", false);
    m.AISteyPacDislov = obj("AISteyPacDislov", false);
    m.PlayerCamera = &obj("PlayerCamera", true)->AddComponent<Camera>();
    m.PlayerCamera1 = &obj("PlayerCamera1", true)->AddComponent<Camera>();
    m.PlayerCamera2 = &obj("PlayerCamera2", true)->AddComponent<Camera>();
    m.CameraTreler = obj("CameraTreler", false);
    m.Frez = obj("Frez", false);
    m.Pause = obj("Pause", true);
    // The prelude disables this collider. Without it the sequence stops with a report, which a
    // test below provokes on purpose.
    m.Pause->AddComponent<BoxCollider>();
    m.LiteOFF = obj("LiteOFF", true);
    m.LiteON = obj("LiteON", false);
    m.LampOFF = obj("LampOFF", true);
    m.LampON = obj("LampON", false);
    m.Effect = obj("Effect", false);
}

struct EndCase {
    const char* name;
    // AddMember instantiations and AddLevelWin9L share this signature. Only the latter uses the
    // run, to create its extra objects.
    std::function<void(GameObject&, LevelRun&, const LevelObjects&)> add;
    bool byPicap;    // otherwise it starts when its object is switched on
    double prelude;  // seconds before the ending proper begins
    bool showsSaveBatt;
    bool hidesTVCub;
    float speed;  // darkens at
    double wait;  // seconds from darkening to the scene change
    const char* scene;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of EndCase for failures to print the case's name.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelEnding : public ::testing::TestWithParam<EndCase> {};

}  // namespace

TEST_P(LevelEnding, DarkensWaitsDestroysPlayerThenControlsAndLoads) {
    const EndCase& c = GetParam();
    LevelRun run;
    LevelObjects o = MakeLevelObjects(run);
    // An object that starts its ending when switched on is created inactive, so nothing runs
    // before the component is linked and the clock is read.
    auto& host = run.Create("LevelEnd", "Untagged", c.byPicap);
    c.add(host, run, o);

    double begin;
    if (c.byPicap) {
        host.SendMessage("Picap");  // as the scene's binding calls it
        begin = run.time();
    } else {
        host.SetActive(true);
        run.Tick();  // starts with the frame
        begin = run.time();
    }
    if (c.prelude > 0) {
        EXPECT_EQ(FadeInOut::fadeDir, -1) << "darkened during the prelude";
        // Stops two frames short of the prelude's end to show that nothing has darkened yet, then
        // crosses it. For LevelWin9L that is 10 seconds less two frames, and begin then moves on
        // by the full 10.
        run.RunFor(c.prelude - 2 * kFrame);
        EXPECT_EQ(FadeInOut::fadeDir, -1) << "darkened during the prelude";
        EXPECT_FALSE(o.saveBatt->activeSelf());
        run.RunFor(2 * kFrame);
        begin += c.prelude;
    }

    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, c.speed);
    EXPECT_EQ(o.saveBatt->activeSelf(), c.showsSaveBatt);
    EXPECT_EQ(o.tvCub->activeSelf(), !c.hidesTVCub);

    // These references turn false once their object is destroyed. The raw pointers in o can't show
    // that, so they are not used after the switch.
    Ref<GameObject> player = o.player, controls = o.controls;
    // Measured from begin rather than from the current time, so frames already spent don't shift
    // the check. With a wait of 3 it stops two frames before begin + 3, and the four frames that
    // follow reach two frames past it.
    run.RunFor(begin + c.wait - run.time() - 2 * kFrame);
    EXPECT_EQ(run.scene(), "Level");
    EXPECT_TRUE(player && controls) << "destroyed before the wait was over";

    run.RunFor(4 * kFrame);
    // An assertion, because the load time and the trace positions below mean nothing if the scene
    // never came.
    ASSERT_EQ(run.scene(), c.scene);
    double at = run.LoadedAt(c.scene);
    // The load may not come early, apart from rounding, and must come less than one and a half
    // frames late.
    EXPECT_GE(at - begin, c.wait - 1e-6);
    EXPECT_LT(at - begin, c.wait + 1.5 * kFrame);
    EXPECT_FALSE(player);
    EXPECT_FALSE(controls);
    long p = run.TraceIndex("object-destroyed", "Player");
    long r = run.TraceIndex("object-destroyed", "Panelroot");
    long s = run.TraceIndex("scene-loaded", c.scene);
    // A negative index means the event is not in the trace. With p at least 0 and p < r < s, all
    // three events are proven to have happened, in that order.
    EXPECT_GE(p, 0);
    EXPECT_LT(p, r) << "the player goes first, then the controls";
    EXPECT_LT(r, s);
}

// The columns follow EndCase. The LevelWin9L row, for example, starts by Picap, has a 10 second
// prelude, darkens at 0.3 and loads LoadLevel10 5 seconds later, 15 seconds after the message.
INSTANTIATE_TEST_SUITE_P(
    Family, LevelEnding,
    ::testing::Values(
        EndCase{"LevelWinStart", AddMember<game::LevelWinStart>, true, 0, false, false, 0.3f, 3,
                "LoadLevel2"},
        EndCase{"LevelWin1II", AddMember<game::LevelWin1II>, true, 0, true, false, 0.3f, 3,
                "LoadLevel2"},
        EndCase{"LWIIURII", AddMember<game::LWIIURII>, false, 0, true, false, 0.3f, 1,
                "LoadLevel3"},
        EndCase{"LevelWinS_1", AddMember<game::LevelWinS_1>, true, 0, false, false, 0.3f, 3,
                "DayDown"},
        EndCase{"ENDL3", AddMember<game::ENDL3>, false, 0, true, false, 0.6f, 2, "LoadLevel4"},
        EndCase{"ENDLevel4", AddMember<game::ENDLevel4>, false, 0, true, false, 0.6f, 2,
                "LoadLevel5"},
        EndCase{"LevelWin2", AddMember<game::LevelWin2>, false, 0, false, false, 0.3f, 3,
                "LoadLevel5"},
        EndCase{"LevelWinL3", AddMember<game::LevelWinL3>, true, 0, false, false, 0.3f, 3,
                "LoadLevel6"},
        EndCase{"WinLevelR2_5", AddMember<game::WinLevelR2_5, true>, false, 0, false, false, 0.5f,
                3, "LoadLevel6"},
        EndCase{"ENDLevel6Z", AddMember<game::ENDLevel6Z>, false, 0, true, false, 0.6f, 1,
                "LoadLevel7"},
        EndCase{"LevelWinL4", AddMember<game::LevelWinL4>, true, 0, false, false, 0.3f, 3,
                "LoadLevel7"},
        EndCase{"LevelWinLL7", AddMember<game::LevelWinLL7>, true, 0, true, false, 0.3f, 3,
                "LoadLevel8"},
        EndCase{"TVWin", AddMember<game::TVWin>, true, 0, false, true, 0.3f, 3, "Sinema"},
        EndCase{"LevelWin1", AddMember<game::LevelWin1>, true, 0, false, false, 0.3f, 3,
                "LoadLevel9"},
        EndCase{"LevelWin9L", AddLevelWin9L, true, 10, true, false, 0.3f, 5, "LoadLevel10"},
        // Death and leaving for the menu end a level the same way.
        EndCase{"DeadLevel", AddMember<game::DeadLevel, true>, false, 0, false, false, 0.5f, 2,
                "Dead"},
        EndCase{"ExitLevel", AddMember<game::ExitLevel>, false, 0, false, false, 0.5f, 1,
                "LoadMainMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelEnding, MembersStartedWhenSwitchedOnWaitForTheirObject) {
    LevelRun run;
    LevelObjects o = MakeLevelObjects(run);
    auto& host = run.Create("LevelEnd", "Untagged", false);
    AddMember<game::ENDL3>(host, run, o);
    // Longer than the 2 seconds ENDL3 waits in the table, so an ending that had started by itself
    // would have changed the scene by now.
    run.RunFor(3);
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    EXPECT_EQ(run.scene(), "Level");
    EXPECT_FALSE(o.saveBatt->activeSelf());
}

TEST(LevelEnding, EveryPicapStartsAnotherSequence) {
    LevelRun run;
    LevelObjects o = MakeLevelObjects(run);
    // The host is created to outlive the scene switch like the player; otherwise the second
    // sequence would go with the old scene and never reach its missing player.
    auto& host = run.Create("LevelEnd", "Untagged", true, true);
    AddMember<game::LevelWinL4>(host, run, o);
    auto& m = *host.GetComponent<game::LevelWinL4>();
    m.Picap();
    run.RunFor(1);
    m.Picap();
    // The sequences start at 0 and 1 and wait 3 seconds each. This reaches 3.05, just past the
    // first switch, and the next second reaches 4.05, just past the end of the second wait.
    run.RunFor(2.05);
    EXPECT_EQ(run.scene(), "LoadLevel7");
    // The second sequence runs on after the first one's switch: its player is gone by then.
    run.RunFor(1);
    EXPECT_TRUE(run.app().log().Contains("MissingReference: the field 'Player'"));
}

TEST(LevelEnding, AMissingPlayerStopsTheEndingWithAReport) {
    LevelRun run;
    LevelObjects o = MakeLevelObjects(run);
    auto& host = run.Create("LevelEnd");
    AddMember<game::LevelWin1>(host, run, o);
    host.GetComponent<game::LevelWin1>()->Player = nullptr;
    host.SendMessage("Picap");
    // Past the 3 second wait, where the player is destroyed first. The null player stops the
    // sequence there, so the controls survive and no scene is loaded.
    run.RunFor(3.5);
    EXPECT_EQ(run.scene(), "Level");
    EXPECT_TRUE(o.controls->activeSelf());
    EXPECT_TRUE(run.app().log().Contains("MissingReference: the field 'Player'"));
}

TEST(LevelEnding, DeathFindsThePlayerAndTheControlsByTagWhenSwitchedOn) {
    LevelRun run;
    // Decoys: an inactive tagged object is not found, an untagged one never.
    run.Create("OldPlayer", "Player", false);
    run.Create("Controls", "Untagged");
    LevelObjects o = MakeLevelObjects(run);
    auto& host = run.Create("Dead", "Untagged", false);
    auto& dead = host.AddComponent<game::DeadLevel>();
    // Still empty after the component is added: the lookup happens only once the object is
    // switched on and a frame has run.
    EXPECT_FALSE(dead.Player);
    host.SetActive(true);
    run.Tick();
    EXPECT_EQ(dead.Player.get(), o.player);
    EXPECT_EQ(dead.Panelroot.get(), o.controls);
}

namespace {

// Level 9's prelude, step by step.
struct Level9 {
    // Must be declared before o, whose initializer creates its objects in this run.
    LevelRun run;
    LevelObjects o = MakeLevelObjects(run);
    game::LevelWin9L* end = nullptr;
    Level9() {
        auto& host = run.Create("LevelEnd");
        AddLevelWin9L(host, run, o);
        end = host.GetComponent<game::LevelWin9L>();
    }
    bool Shown(const char* name) { return run.Require(name).activeSelf(); }
};

}  // namespace

TEST(LevelWin9L, PreludeSwitchesLightsCamerasAndCreaturesBeforeTheEnding) {
    Level9 l;
    // No frame runs before the checks that follow, so this first group of switches has to happen
    // within the call itself.
    l.end->Picap();
    EXPECT_FALSE(l.Shown("LampOFF"));
    EXPECT_TRUE(l.Shown("LampON"));
    EXPECT_FALSE(l.Shown("LiteOFF"));
    EXPECT_TRUE(l.Shown("LiteON"));
    EXPECT_TRUE(l.Shown("Frez"));
    EXPECT_FALSE(l.end->Pause->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(l.end->PlayerCamera->enabled());
    EXPECT_FALSE(l.end->PlayerCamera1->enabled());
    EXPECT_FALSE(l.end->PlayerCamera2->enabled());
    EXPECT_TRUE(l.Shown("CameraTreler"));
    EXPECT_FALSE(l.Shown("AIOFFPack"));
    EXPECT_TRUE(l.Shown("AISteyPac"));
    EXPECT_FALSE(l.Shown("Effect"));

    // The second step is due at 6 seconds. The checks sit two frames before it and, after three
    // more frames, one frame past it.
    l.run.RunFor(6 - 2 * kFrame);
    EXPECT_TRUE(l.Shown("AISteyPac"));
    EXPECT_FALSE(l.Shown("AISteyPacDislov"));
    l.run.RunFor(3 * kFrame);
    EXPECT_FALSE(l.Shown("AISteyPac"));
    EXPECT_TRUE(l.Shown("Effect"));
    EXPECT_TRUE(l.Shown("AISteyPacDislov"));
    EXPECT_FALSE(l.o.saveBatt->activeSelf());

    // Brings the clock to one frame past 10 seconds, where the prelude ends and the fade begins.
    l.run.RunFor(4);
    EXPECT_TRUE(l.o.saveBatt->activeSelf());
    EXPECT_EQ(FadeInOut::fadeDir, 1);
}

TEST(LevelWin9L, APauseControlWithoutColliderStopsThePreludeWithAReport) {
    Level9 l;
    Destroy(*l.end->Pause->GetComponent<BoxCollider>());
    // Gives the destruction a frame to take effect before Picap looks for the collider.
    l.run.Tick();
    l.end->Picap();
    // The full sequence would take 10 + 5 = 15 seconds, so after 16 an unchanged scene shows that
    // it stopped.
    l.run.RunFor(16);
    EXPECT_EQ(l.run.scene(), "Level");
    EXPECT_TRUE(l.run.app().log().Contains("MissingReference"));
    EXPECT_TRUE(l.run.app().log().Contains("LevelWin9L"));
}

namespace {

// The level scene as a designer writes it: the ending is bound by name.
std::string LevelScene(const std::string& member) {
    // The raw string is split around the type: the first part ends with the opening quote of the
    // JSON value and the second begins with its closing quote. The member name goes in unescaped,
    // so it must be a plain identifier.
    return R"({"objects": [
      {"id": "player", "name": "Player", "tag": "Player"},
      {"id": "panel", "name": "Panelroot", "tag": "Panelroot"},
      {"id": "batt", "name": "SaveBatt", "active": false},
      {"id": "win", "name": "Win", "components": [
        {"type": ")" +
           member + R"(", "Player": "player", "PlayerPanelroot": "panel",
         "SaveBatt": "batt"}]}
    ]})";
}

struct SceneCase {
    const char* member;
    bool showsSaveBatt;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.member;
}

class LevelEndingInScene : public ::testing::TestWithParam<SceneCase> {};

}  // namespace

TEST_P(LevelEndingInScene, BothFirstLevelEndingsLoadLevel2AndOnlyOneShowsTheSaver) {
    auto c = GetParam();
    LevelRun run(LevelScene(c.member));
    run.Require("Win").SendMessage("Picap");
    EXPECT_EQ(run.Require("SaveBatt").activeSelf(), c.showsSaveBatt);
    // Just past the 3 second wait both components share.
    run.RunFor(3.1);
    EXPECT_EQ(run.scene(), "LoadLevel2");
    // The trace covers the whole run, so this also catches a SaveBatt shown at a moment other than
    // right after the message.
    EXPECT_EQ(run.TraceIndex("object-shown", "SaveBatt") >= 0, c.showsSaveBatt);
    long p = run.TraceIndex("object-destroyed", "Player");
    EXPECT_GE(p, 0);
    EXPECT_LT(p, run.TraceIndex("object-destroyed", "Panelroot"));
    EXPECT_LT(run.TraceIndex("object-destroyed", "Panelroot"),
              run.TraceIndex("scene-loaded", "LoadLevel2"));
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, LevelEndingInScene,
                         ::testing::Values(SceneCase{"LevelWinStart", false},
                                           SceneCase{"LevelWin1II", true}),
                         [](const auto& info) { return std::string(info.param.member); });
