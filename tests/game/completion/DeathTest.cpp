/*
 * Plays deaths through a full Application run and checks what follows: the fade, the scene switch,
 * the order of destruction, and the delayed reveals and camera swaps of the death scenes. In the
 * two parameterised suites a case supplies a callback that wires the component, and a shared body
 * does the timing and the checks. Delays are checked with a margin of a few frames, since game
 * time advances in whole frames. The fade is read from FadeInOut's static fields, which belong to
 * no single run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/damage/DamageHandler.h"
#include "game/flow/DeadLevel.h"
#include "game/flow/DeadLevel2Sinema.h"
#include "game/flow/DeathScene.h"
#include "support/Game.h"

using namespace engine;
using completiontest::kFrame;
using completiontest::LevelRun;
using game::FadeInOut;

namespace {

// A level wired as the scenes wire it: the player's death event switches on the death object.
const char* kDeadlyLevel = R"({"objects": [
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "DamageHandler", "health": 1,
     "OnDeath": [{"target": "dead", "component": "ObjectSwitch", "method": "SwitchOn"}]}]},
  {"id": "panel", "name": "Panelroot", "tag": "Panelroot"},
  {"id": "dead", "name": "DeadLevel", "active": false, "components": [
    {"type": "ObjectSwitch"}, {"type": "DeadLevel"}]}
]})";

}  // namespace

TEST(DeadLevel, ThePlayersDeathSwitchesItOnAndTheDeathSceneFollows) {
    LevelRun run(kDeadlyLevel);
    auto& player = run.Require("Player");
    // Health is 1, so this blow leaves 0.4 and the player lives; the second one takes it to -0.2
    // and fires OnDeath.
    player.SendMessage("Damage", 0.6f, SendMessageOptions::DontRequireReceiver);
    run.RunFor(1);
    EXPECT_FALSE(run.Require("DeadLevel").activeSelf());
    EXPECT_EQ(FadeInOut::fadeDir, -1);

    player.SendMessage("Damage", 0.6f, SendMessageOptions::DontRequireReceiver);
    // No frame has run since the blow: the OnDeath link to SwitchOn is carried out inside
    // SendMessage itself.
    EXPECT_TRUE(run.Require("DeadLevel").activeSelf());
    // Taken before the frame in which DeadLevel starts, hence the extra kFrame in the load time
    // expected below: 2 + 1/60, about 2.017 s, give or take 0.025 s.
    double died = run.time();
    run.Tick();  // DeadLevel starts with the frame
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);

    // Further blows while dying change nothing.
    player.SendMessage("Damage", 0.6f, SendMessageOptions::DontRequireReceiver);
    run.RunFor(2.1);
    ASSERT_EQ(run.scene(), "Dead");
    EXPECT_NEAR(run.LoadedAt("Dead") - died, 2 + kFrame, 1.5 * kFrame);
    long p = run.TraceIndex("object-destroyed", "Player");
    long r = run.TraceIndex("object-destroyed", "Panelroot");
    // TraceIndex gives -1 for an event that never happened, which would pass a plain "less than".
    // Requiring p to be at least 0 makes the chain p < r < load prove that all three events exist
    // as well as their order.
    EXPECT_GE(p, 0);
    EXPECT_LT(p, r);
    EXPECT_LT(r, run.TraceIndex("scene-loaded", "Dead"));
    // One load for "Level" at boot and one for "Dead". A further blow that began a second switch
    // would raise the count.
    EXPECT_EQ(run.app().trace().OfKind("scene-loaded").size(), 2u);
    EXPECT_EQ(run.app().log().ErrorCount(), 0u);
}

TEST(DeadLevel, WithoutATaggedPlayerItReportsAndStays) {
    LevelRun run;
    run.Create("Panelroot", "Panelroot");
    auto& host = run.Create("DeadLevel", "Untagged", false);
    // The component goes on while the host is off, so it starts only after the activation, when
    // the world is fully set up.
    host.AddComponent<game::DeadLevel>();
    host.SetActive(true);
    // Longer than the two seconds after which a complete setup switches scene, so still being in
    // "Level" means that the switch was never begun.
    run.RunFor(3);
    EXPECT_EQ(run.scene(), "Level");
    EXPECT_TRUE(run.app().log().Contains("MissingReference: the field 'Player'"));
}

namespace {

// Death-scene companions: what each shows, and when.
struct RevealCase {
    const char* name;
    // Called once the objects in shown exist, because the callbacks look them up with Require,
    // which throws when a name is not found.
    std::function<void(LevelRun&, GameObject& host)> add;
    double after;  // seconds after the component starts
    std::vector<const char*> shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the same namespace as
// RevealCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RevealCase& c, std::ostream* os) {
    *os << c.name;
}

class DeathSceneReveal : public ::testing::TestWithParam<RevealCase> {};

}  // namespace

TEST_P(DeathSceneReveal, ShowsItsObjectsOnlyAfterItsDelay) {
    const RevealCase& c = GetParam();
    LevelRun run;
    // Created hidden and before add runs; the names in shown must therefore cover each object that
    // the callback requires.
    for (const char* n : c.shown) run.Create(n, "Untagged", false);
    auto& host = run.Create("Companion", "Untagged", false);
    c.add(run, host);
    run.RunFor(5);  // nothing happens while the object is off
    for (const char* n : c.shown) EXPECT_FALSE(run.Require(n).activeSelf()) << n;
    host.SetActive(true);
    // Gives the component its starting frame, so the delay is counted from here and not from the
    // activation.
    run.Tick();
    // Stops two frames short of the delay, and the later run covers those two. For 2.6 s the
    // checks fall at about 2.567 s and 2.6 s after the starting frame, which pins the reveal
    // between them.
    run.RunFor(c.after - 2 * kFrame);
    for (const char* n : c.shown) EXPECT_FALSE(run.Require(n).activeSelf()) << n;
    run.RunFor(2 * kFrame);
    for (const char* n : c.shown) EXPECT_TRUE(run.Require(n).activeSelf()) << n;
}

// The last argument turns the case name into part of the test name, so the names must be unique
// within the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Companions, DeathSceneReveal,
                         ::testing::Values(RevealCase{"PauseDeadL",
                                                      [](LevelRun& run, GameObject& host) {
                                                          auto& c =
                                                              host.AddComponent<game::PauseDeadL>();
                                                          c.Nadpis = &run.Require("Nadpis");
                                                          c.Touch = &run.Require("Touch");
                                                      },
                                                      2.6,
                                                      {"Nadpis", "Touch"}},
                                           RevealCase{
                                               "LL10Pause",
                                               [](LevelRun& run, GameObject& host) {
                                                   host.AddComponent<game::LL10Pause>().Touch =
                                                       &run.Require("Touch");
                                               },
                                               20,
                                               {"Touch"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToucjDead, ATapShowsTheWayBackToTheMenu) {
    LevelRun run;
    auto& menu = run.Create("LoadMenu", "Untagged", false);
    auto& touch = run.Create("Touch");
    touch.AddComponent<game::ToucjDead>().LoadMenu = &menu;
    run.RunFor(1);
    EXPECT_FALSE(menu.activeSelf());
    // Sent directly to the object, so the test needs no camera, collider or pointer position.
    run.world().SendMouse(touch, 0);
    EXPECT_TRUE(menu.activeSelf());
}

namespace {

// Level 2's death cinematic, either member.
struct Cinematic {
    LevelRun run;
    Camera *c1, *c2, *c3;
    Cinematic() {
        // These three start visible and the next two hidden, the opposite of what the cinematic
        // should leave, so that a step left out shows up as an unchanged flag.
        for (const char* n : {"TriggerOBJ", "ElisStart", "LevelSaund"}) run.Create(n);
        for (const char* n : {"SinemaSatr", "SinemaStop"}) run.Create(n, "Untagged", false);
        c1 = &run.Create("Camera1").AddComponent<Camera>();
        c2 = &run.Create("Camera2").AddComponent<Camera>();
        c3 = &run.Create("Camera3").AddComponent<Camera>();
    }
    template <class T>
    T& Wire(GameObject& host) {
        auto& m = host.AddComponent<T>();
        // Only DeadLevel2SPicap has this field. The requires test discards the assignment for a
        // type without it, so one template can wire both members; the other fields are common to
        // both.
        if constexpr (requires { m.TriggerOBJ; }) m.TriggerOBJ = &run.Require("TriggerOBJ");
        m.ElisStart = &run.Require("ElisStart");
        m.Camera1 = c1;
        m.Camera2 = c2;
        m.Camera3 = c3;
        m.LevelSaund = &run.Require("LevelSaund");
        m.SinemaSatr = &run.Require("SinemaSatr");
        m.SinemaStop = &run.Require("SinemaStop");
        return m;
    }
    bool Shown(const char* n) { return run.Require(n).activeSelf(); }
};

struct CinematicCase {
    const char* name;
    // Adds the member and sets it going; true when it hides the trigger object.
    std::function<bool(Cinematic&)> start;
};

void PrintTo(const CinematicCase& c, std::ostream* os) {
    *os << c.name;
}

class DeathCinematic : public ::testing::TestWithParam<CinematicCase> {};

}  // namespace

TEST_P(DeathCinematic, SwapsCamerasForTheCinematicAndShowsItsEndAfter11AndAHalfSeconds) {
    Cinematic k;
    bool hidesTrigger = GetParam().start(k);
    double begin = k.run.time();
    EXPECT_FALSE(k.Shown("ElisStart"));
    // The trigger object exists in both cases, but only the member that has a link to it hides it,
    // so the other case checks that it is left alone.
    EXPECT_EQ(k.Shown("TriggerOBJ"), !hidesTrigger);
    EXPECT_FALSE(k.Shown("LevelSaund"));
    EXPECT_FALSE(k.c1->enabled());
    EXPECT_FALSE(k.c2->enabled());
    EXPECT_FALSE(k.c3->enabled());
    EXPECT_TRUE(k.Shown("SinemaSatr"));
    // Runs to two frames before 11.5 s, less any time already played since begin. The three frames
    // that follow carry the clock from about 11.467 s to 11.517 s, across the moment of the
    // reveal.
    k.run.RunFor(11.5 - 2 * kFrame - (k.run.time() - begin));
    EXPECT_FALSE(k.Shown("SinemaStop"));
    k.run.RunFor(3 * kFrame);
    EXPECT_TRUE(k.Shown("SinemaStop"));
}

INSTANTIATE_TEST_SUITE_P(Level2, DeathCinematic,
                         ::testing::Values(CinematicCase{"DeadLevel2Sinema",
                                                         [](Cinematic& k) {
                                                             // This member begins by itself, so its host stays
                                                             // off until the fields are wired; one frame after
                                                             // the activation then lets it start.
                                                             auto& host = k.run.Create(
                                                                 "Cinematic", "Untagged", false);
                                                             k.Wire<game::DeadLevel2Sinema>(host);
                                                             host.SetActive(true);
                                                             k.run.Tick();
                                                             return false;
                                                         }},
                                           CinematicCase{"DeadLevel2SPicap",
                                                         [](Cinematic& k) {
                                                             // This one waits for a message on an active host. No
                                                             // frame runs after it, so the swaps checked by the
                                                             // test must happen within the call.
                                                             auto& host = k.run.Create("Cinematic");
                                                             k.Wire<game::DeadLevel2SPicap>(host);
                                                             host.SendMessage("Picap");
                                                             return true;
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });
