/*
 * Boots the "Start" scene in a simulated run, moves game time on in steps and checks which objects
 * are active, how the fade is set and which scene is loaded. The stored number "LengSett" decides
 * the path: 1 leads on to "MainMenu", while no value or a 2 stops at the language choice. The
 * parameterized test taps a language button and follows the run into the menu. Stored values are
 * written before Boot, so they are in place when the scene starts.
 */
#include <gtest/gtest.h>

#include "support/Game.h"

using namespace engine;
using game::FadeInOut;

TEST(StartUp, FirstStartShowsTheLanguageChoiceAfterSevenSecondsAndWaits) {
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot("Start"));
    auto& logo = run.Require("Developer");
    auto& choice = run.Require("LenGUE");
    run.RunFor(6.1);
    EXPECT_EQ(FadeInOut::fadeDir, 1) << "darkens after the logo";
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    run.RunFor(0.85);  // just before 7 seconds
    EXPECT_TRUE(logo.activeSelf());
    EXPECT_FALSE(choice.activeSelf());
    // 6.1 + 0.85 + 0.1 = 7.05, so the switch must fall between 6.95 and 7.05 seconds, whatever the
    // exact frame.
    run.RunFor(0.1);
    EXPECT_FALSE(logo.activeSelf());
    EXPECT_TRUE(choice.activeSelf());
    EXPECT_EQ(FadeInOut::fadeDir, -1) << "lightens over the choice";
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    run.RunFor(60);
    EXPECT_EQ(run.scene(), "Start");
    EXPECT_EQ(run.LoadCount("MainMenu"), 0);
}

TEST(StartUp, OnlyAChoiceMadeCountsAsMade) {
    flowtest::GameRun run;
    // The key exists but does not hold 1, so a test for its mere presence would skip the choice
    // and fail here.
    run.prefs().SetInt("LengSett", 2);
    ASSERT_TRUE(run.Boot("Start"));
    run.RunFor(7.5);
    EXPECT_TRUE(run.Require("LenGUE").activeSelf());
    EXPECT_EQ(run.scene(), "Start");
}

TEST(StartUp, LaterStartGoesToTheMenuAfterTheLogo) {
    flowtest::GameRun run;
    run.prefs().SetInt("LengSett", 1);
    ASSERT_TRUE(run.Boot("Start"));
    run.RunFor(5.95);
    EXPECT_EQ(run.scene(), "Start");
    run.RunFor(0.3);
    EXPECT_EQ(run.scene(), "MainMenu");
    // The steps above only place the load between 5.95 and 6.25 seconds; the recorded time narrows
    // it to 6.0 to 6.1.
    double at = run.LoadedAt("MainMenu");
    EXPECT_GE(at, 6.0);
    EXPECT_LT(at, 6.1);
    // The trace keeps past events, so a choice shown for a moment and hidden again fails here too.
    EXPECT_FALSE(run.app().trace().Has("object-shown", "LenGUE"));
}

namespace {
struct LanguageCase {
    const char* button;
    int language;
    const char* title;  // the menu title object of that language
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.button;
}

class FirstStartButtons : public ::testing::TestWithParam<LanguageCase> {};
}  // namespace

TEST_P(FirstStartButtons, StoresTheChoiceWithDefaultsAndOpensTheMenu) {
    auto c = GetParam();
    flowtest::GameRun run;
    // Whatever was stored before is reset to the defaults.
    run.prefs().SetInt("seting", 1);
    run.prefs().SetInt("Sen", 3);
    QualitySettings::SetQualityLevel(1);
    ASSERT_TRUE(run.Boot("Start"));
    run.RunFor(7.1);
    run.Tap(c.button);
    run.Tick();
    auto& prefs = run.prefs();
    EXPECT_EQ(prefs.GetInt("NewLeng"), c.language);
    EXPECT_EQ(prefs.GetInt("LengSett"), 1);
    EXPECT_EQ(prefs.GetInt("seting"), 2);
    EXPECT_EQ(prefs.GetInt("Sen"), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    // The menu loads about a second after the tap: not yet after 0.9 seconds, but by 1.2.
    run.RunFor(0.9);
    EXPECT_EQ(run.scene(), "Start");
    run.RunFor(0.3);
    ASSERT_EQ(run.scene(), "MainMenu");
    run.Tick();
    // The menu's title shows the chosen language only.
    for (const char* title : {"TitleRU", "TitleENG", "TitlePOR", "TitleTUR"})
        EXPECT_EQ(run.Require(title).activeSelf(), std::string(title) == c.title) << title;
}

INSTANTIATE_TEST_SUITE_P(Buttons, FirstStartButtons,
                         ::testing::Values(LanguageCase{"RUSLEN", 1, "TitleRU"},
                                           LanguageCase{"ENGLEN", 2, "TitleENG"},
                                           LanguageCase{"PORLEN", 3, "TitlePOR"},
                                           LanguageCase{"TURLEN", 4, "TitleTUR"}),
                         [](const auto& info) { return std::string(info.param.button); });
