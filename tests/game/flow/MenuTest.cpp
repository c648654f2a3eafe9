/*
 * Plays the menus as a user would: boot a scene, tick once so it starts, tap a control, tick again
 * so the tap is handled, then run time forward and see which scene is active. The stored "CON"
 * decides where the main menu leads and which continue look is shown, while "Level" picks the
 * scene to continue into. Controls that load a scene darken the screen at once and switch about a
 * second later, so the tests look on both sides of that moment.
 */
#include <gtest/gtest.h>

#include "game/flow/Continue.h"
#include "support/Game.h"

using namespace engine;
using game::FadeInOut;

namespace {
// Searches the whole trace since the run began, so it tells that the sound was played at some
// point, not when or how often.
bool TouchSoundPlayed(flowtest::GameRun& run) {
    for (auto& e : run.app().trace().OfKind("sound-played"))
        if (e.subject == "Audio" && e.detail == "touch") return true;
    return false;
}

struct StartCase {
    // An absent value is expected to act like 0, and a value other than 0 or 1 leaves the control
    // dead.
    int con;  // stored "CON"; -1: absent
    const char* scene;
    bool reacts;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "CON " << c.con;
}

class StartControl : public ::testing::TestWithParam<StartCase> {};
}  // namespace

TEST_P(StartControl, LeadsWhereTheStartedGameSays) {
    auto c = GetParam();
    flowtest::GameRun run;
    if (c.con >= 0) run.prefs().SetInt("CON", c.con);
    ASSERT_TRUE(run.Boot("MainMenu"));
    run.Tick();
    run.Tap("NewGame");
    run.Tick();
    EXPECT_EQ(TouchSoundPlayed(run), c.reacts);
    // The scene opens lightening, with direction -1, so a control that does not react leaves that
    // value in place.
    EXPECT_EQ(FadeInOut::fadeDir, c.reacts ? 1 : -1);
    // Still short of the one-second wait even with the tick above: 0.95 + 1/60 is about 0.967. The
    // two seconds after it leave ample time for the load.
    run.RunFor(0.95);
    EXPECT_EQ(run.scene(), "MainMenu");
    run.RunFor(2);
    EXPECT_EQ(run.scene(), c.scene);
    // Booting records one load and the switch a second. The count would also reveal a tap that
    // started its load twice.
    EXPECT_EQ(run.app().trace().OfKind("scene-loaded").size(), c.reacts ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(StoredGame, StartControl,
                         ::testing::Values(StartCase{1, "ContinueStop", true},
                                           StartCase{0, "IntroSinema", true},
                                           StartCase{-1, "IntroSinema", true},
                                           StartCase{2, "MainMenu", false}));

TEST(StartControl, AudioSourceKeepsTheTouchSoundAsItsClip) {
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot("MainMenu"));
    run.Tick();
    run.Tap("NewGame");
    run.Tick();
    auto* source = run.Require("Audio").GetComponent<AudioSource>();
    // The sound plays as a one-shot, which by itself does not need a clip on the source; the clip
    // is checked separately from the playing count.
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "touch");
    EXPECT_EQ(source->oneShotsPlaying(), 1);
}

namespace {
struct LookCase {
    int con;
    bool on, off;
};

class ContinueLook : public ::testing::TestWithParam<LookCase> {};
}  // namespace

TEST_P(ContinueLook, ShowsTheUsableLookOnlyForAStartedGame) {
    auto c = GetParam();
    test::TestWorld w = flowtest::CodeWorld();
    if (c.con >= 0) w.app().Get<engine::PrefStore>().SetInt("CON", c.con);
    auto& on = w.Create("ContinueON");
    auto& off = w.Create("ContinueOFF");
    auto& look = w.Create("ContinueControl").Add<game::Continue>();
    look.ContinueON = &on;
    look.ContinueOFF = &off;
    // Both objects are active up to here, so the case with "CON" 3 expects two active objects,
    // which shows that neither was touched.
    w.Tick();
    EXPECT_EQ(on.activeSelf(), c.on);
    EXPECT_EQ(off.activeSelf(), c.off);
}

INSTANTIATE_TEST_SUITE_P(StoredGame, ContinueLook,
                         ::testing::Values(LookCase{0, false, true}, LookCase{-1, false, true},
                                           LookCase{1, true, false},
                                           // Any other value leaves both as the scene has them.
                                           LookCase{3, true, true}));

TEST(ContinueControl, ContinuesIntoTheStoredLevel) {
    flowtest::GameRun run;
    run.prefs().SetInt("CON", 1);
    run.prefs().SetInt("Level", 2);
    ASSERT_TRUE(run.Boot("MainMenu"));
    run.Tick();
    // Tap aims at the collider without looking at whether the object is active, so this is made
    // sure of first.
    ASSERT_TRUE(run.Require("ContinueON").activeInHierarchy());
    EXPECT_FALSE(run.Require("ContinueOFF").activeSelf());
    run.Tap("ContinueON");
    run.Tick();
    EXPECT_TRUE(TouchSoundPlayed(run));
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    run.RunFor(1.1);
    EXPECT_EQ(run.scene(), "Continue");
    // The immediate form: the switch comes at the end of the frame the wait ends in.
    double tapAt = run.app().trace().OfKind("tap").front().time;
    // The tolerance of 1.5 frames is 25 ms. An asynchronous load would end about three frames, or
    // 50 ms, after the wait and fail here.
    EXPECT_NEAR(run.LoadedAt("Continue") - tapAt, 1.0, 1.5 * flowtest::kFrame);
    // The continue scene waits a second of its own and then needs about three frames to load,
    // roughly 1.05 seconds in total.
    run.RunFor(1.5);
    EXPECT_EQ(run.scene(), "Level3-R");
    EXPECT_EQ(run.prefs().GetInt("Level"), 2);
}

TEST(ContinueControl, UnusableLookCannotBeTapped) {
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot("MainMenu"));
    run.Tick();
    EXPECT_FALSE(run.Require("ContinueON").activeSelf());
    // Where the usable look would be.
    Vec3 p = Camera::main()->WorldToScreenPoint(run.Require("ContinueOFF").transform().position());
    run.TouchAt({p.x, p.y});
    // Three seconds is well past the one-second wait, so a tap that was wrongly accepted would
    // have changed the scene by now.
    run.RunFor(3);
    EXPECT_EQ(run.scene(), "MainMenu");
}

namespace {
struct PromptCase {
    const char* scene;
    const char* control;
    const char* next;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
    *os << c.scene << "/" << c.control;
}

class Prompts : public ::testing::TestWithParam<PromptCase> {};
}  // namespace

TEST_P(Prompts, DarkenWaitASecondAndLoad) {
    auto c = GetParam();
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot(c.scene));
    run.Tick();
    run.Tap(c.control);
    run.Tick();
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    // Unlike the main menu's controls, these prompts play no sound.
    EXPECT_TRUE(run.app().trace().OfKind("sound-played").empty());
    // With the tick above this stands at about 0.92 seconds, and the next step takes it to about
    // 1.12, so the switch has to fall between the two.
    run.RunFor(0.9);
    EXPECT_EQ(run.scene(), c.scene);
    run.RunFor(0.2);
    EXPECT_EQ(run.scene(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Controls, Prompts,
                         ::testing::Values(PromptCase{"ContinueStop", "Yes", "IntroSinema"},
                                           PromptCase{"ContinueStop", "No", "MainMenu"},
                                           PromptCase{"ExitA", "ExitNo", "MainMenu"}));

TEST(Prompts, NewGameOverAnOldOneKeepsTheProgressUntilLevel1) {
    flowtest::GameRun run;
    run.prefs().SetInt("CON", 1);
    run.prefs().SetInt("Level", 7);
    ASSERT_TRUE(run.Boot("ContinueStop"));
    run.Tick();
    run.Tap("Yes");
    run.RunFor(1.2);
    ASSERT_EQ(run.scene(), "IntroSinema");
    // Agreeing to a new game does not clear the old progress; the 7 stays stored all through the
    // intro.
    EXPECT_EQ(run.prefs().GetInt("Level"), 7);
    // The intro: its movie, Max's cinematic and the captions.
    run.RunFor(19);
    ASSERT_EQ(run.scene(), "IntroSinema");
    EXPECT_EQ(run.prefs().GetInt("Level"), 7);
    run.RunFor(2.5);
    ASSERT_EQ(run.scene(), "Level1");
    // The level's writer runs in the scene's first frame, so without this tick the old 7 could
    // still be read.
    run.Tick();
    EXPECT_EQ(run.prefs().GetInt("Level"), 1);
    EXPECT_EQ(run.prefs().GetInt("CON"), 1);
}

namespace {
class ExitControls : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};
}  // namespace

TEST_P(ExitControls, EndTheApplication) {
    auto [scene, control] = GetParam();
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot(scene));
    run.Tick();
    // Rules out a scene that asks to quit by itself, so the request seen later comes from the tap.
    EXPECT_FALSE(run.app().quitRequested());
    run.Tap(control);
    // The request is made in the frame that handles the tap, with no wait or fade before it.
    run.Tick();
    EXPECT_TRUE(run.app().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ExitControls,
                         ::testing::Values(std::pair{"MainMenu", "Exit"},
                                           std::pair{"ExitA", "ExitYes"}));
