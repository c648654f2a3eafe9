#include <gtest/gtest.h>

#include <functional>

#include "game/flow/ContinueLoad.h"
#include "game/flow/LoadScene.h"
#include "game/flow/TimedLoader.h"
#include "support/Game.h"

using namespace engine;
using flowtest::kFrame;
using game::FadeInOut;

namespace {

struct LoaderCase {
    const char* name;
    std::function<void(GameObject&)> add;  // adds the member, aimed at "Dead" where it can be
    const char* target;
    double wait;   // seconds before the load starts
    bool darkens;  // while still in the loading scene
};

void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
std::function<void(GameObject&)> Named() {
    return [](GameObject& go) { go.AddComponent<T>().LoadLevel = "Dead"; };
}

// An asynchronous load finishes at the end of the third frame after it was asked for.
constexpr double kAsyncFrames = 3 * kFrame;

class LoaderFamily : public ::testing::TestWithParam<LoaderCase> {};
}  // namespace

TEST_P(LoaderFamily, WaitsThenLoadsDarkeningOnlyWhereItShould) {
    auto c = GetParam();
    flowtest::GameRun run;
    // A quiet scene: with no level stored its loader does nothing.
    ASSERT_TRUE(run.Boot("Continue"));
    bool darkened = false;
    run.app().beforeFrame = [&](Application& app) {
        if (app.Get<engine::SceneManager>().active().name == "Continue")
            darkened |= FadeInOut::fadeDir == 1;
    };
    c.add(run.app().world().Create("Loader"));
    run.RunFor(c.wait + 0.5);
    ASSERT_EQ(run.scene(), c.target);
    double at = run.LoadedAt(c.target);
    EXPECT_GE(at, c.wait);
    EXPECT_NEAR(at, c.wait + kAsyncFrames, 1.5 * kFrame);
    EXPECT_EQ(darkened, c.darkens);
}

INSTANTIATE_TEST_SUITE_P(
    Family, LoaderFamily,
    ::testing::Values(LoaderCase{"LoadLevelN", Named<game::LoadLevelN>(), "Dead", 2, false},
                      LoaderCase{"DeadLevelE", Named<game::DeadLevelE>(), "Dead", 2, false},
                      LoaderCase{"LoadDayDow", Named<game::LoadDayDow>(), "Dead", 4, false},
                      LoaderCase{"LoadDeltaTime", Named<game::LoadDeltaTime>(), "Dead", 0, false},
                      // The load completes long before its 0.3 second wait is over.
                      LoaderCase{"LLLLI", Named<game::LLLLI>(), "Dead", 0, true},
                      LoaderCase{"LoadMainMenuG",
                                 [](GameObject& go) { go.AddComponent<game::LoadMainMenuG>(); },
                                 "MainMenu", 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderFamily, DarkensAtHalfSpeed) {
    flowtest::GameRun run;
    ASSERT_TRUE(run.Boot("Continue"));
    run.app().world().Create("Loader").AddComponent<game::LLLLI>().LoadLevel = "Dead";
    run.Tick();
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
}

TEST(LoaderFamily, ShippedLoadingScenesLeadIntoTheirLevels) {
    struct Leg {
        const char* from;
        const char* to;
        int storedLevel;  // by the loading scene's own writer; 0 where it has none
        double seconds = 5;
    };
    // The story scenes take their time: the intro's movie and cinematic, the captions before
    // level 3 (into its loading scene), the movie before level 9.
    const Leg legs[] = {{"IntroSinema", "Level1", 0, 22}, {"LoadLevel2", "Level3-R", 2},
                        {"LoadLevel3", "Level3", 0},      {"LoadLevel4", "Level4", 4},
                        {"LoadLevel5", "Level5", 5},      {"LoadLevel6", "Level6", 6},
                        {"LoadLevel7", "Level7", 7},      {"LoadLevel8", "Level8", 8},
                        {"LoadLevel9", "Level9", 0},      {"LoadLevel10", "Level10", 0},
                        {"DayDown", "LoadLevel3", 3, 68}, {"Sinema", "Level9", 9, 7},
                        {"LoadMainMenu", "MainMenu", 0}};
    // "Dead" waits for a tap on its touch area; the death scripts and content tests walk it.
    for (const Leg& leg : legs) {
        flowtest::GameRun run;
        ASSERT_TRUE(run.Boot(leg.from));
        run.Tick();
        EXPECT_EQ(run.prefs().GetInt("Level"), leg.storedLevel) << leg.from;
        run.RunFor(leg.seconds);
        EXPECT_GT(run.LoadedAt(leg.to), 0) << leg.from << " did not lead to " << leg.to;
    }
}

namespace {
struct ContinueCase {
    int level;  // stored "Level"; 0 is absent
    const char* scene;
};

void PrintTo(const ContinueCase& c, std::ostream* os) {
    *os << "Level " << c.level;
}

class ContinueLoader : public ::testing::TestWithParam<ContinueCase> {};
}  // namespace

TEST_P(ContinueLoader, OpensTheSceneOfTheStoredLevelAfterOneSecond) {
    auto c = GetParam();
    flowtest::GameRun run;
    if (c.level != 0) run.prefs().SetInt("Level", c.level);
    ASSERT_TRUE(run.Boot("Continue"));
    run.RunFor(0.99);
    EXPECT_EQ(run.scene(), "Continue");
    run.RunFor(1.5);
    EXPECT_EQ(run.scene(), c.scene);
    if (std::string(c.scene) != "Continue") {
        EXPECT_NEAR(run.LoadedAt(c.scene), 1 + kAsyncFrames, 1.5 * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ContinueLoader,
                         ::testing::Values(ContinueCase{1, "Level1"}, ContinueCase{2, "Level3-R"},
                                           ContinueCase{3, "Level3"}, ContinueCase{4, "Level4"},
                                           ContinueCase{5, "Level5"}, ContinueCase{6, "Level6"},
                                           ContinueCase{7, "Level7"}, ContinueCase{8, "Level8"},
                                           ContinueCase{9, "Level9"}, ContinueCase{10, "Level10"},
                                           ContinueCase{11, "Level11"},
                                           // Nothing to continue: the continue scene stays.
                                           ContinueCase{0, "Continue"},
                                           ContinueCase{12, "Continue"},
                                           ContinueCase{-1, "Continue"}));

TEST(ContinueLoader, HasNoLevel2Scene) {
    EXPECT_EQ(game::LevelScene(2), "Level3-R");
    EXPECT_EQ(game::LevelScene(0), "");
    EXPECT_EQ(game::LevelScene(12), "");
}

namespace {
// A progress-bar loader on an object that survives the switch, as the save-slot menu keeps it.
struct BarLoader {
    flowtest::GameRun run;
    game::LoadScene* loader = nullptr;
    engine::Image* bar = nullptr;
    std::vector<float> widths;  // bar width at the start of each frame

    BarLoader() {
        run.Boot("Continue");
        auto& go = run.app().world().Create("Menu");
        DontDestroyOnLoad(go);
        bar = &go.AddComponent<engine::Image>();
        bar->rectTransform().sizeDelta = {10, 20};
        loader = &go.AddComponent<game::LoadScene>();
        loader->levelName = "Dead";
        loader->lineBar = bar;
        run.app().beforeFrame = [this](Application&) {
            widths.push_back(bar->rectTransform().sizeDelta.x);
        };
    }
};
}  // namespace

TEST(LoadScene, BarFollowsTheLoadWhileLoading) {
    BarLoader b;
    b.loader->isLoading = true;
    b.loader->gameObject().SendMessage("_Start");  // started by name, as the menu does
    b.run.Tick(6);
    EXPECT_EQ(b.run.scene(), "Dead");
    EXPECT_FALSE(b.loader->isLoading);
    // 0 before the first frame of the load, then its progress steps, then it stops moving.
    std::vector<float> expected = {10, 0, 0.3f * 722, 0.9f * 722, 722, 722};
    ASSERT_EQ(b.widths.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(b.widths[i], expected[i], 1e-3) << "frame " << i;
    EXPECT_FLOAT_EQ(b.bar->rectTransform().sizeDelta.y, 20);
}

TEST(LoadScene, BarNeverMovesWhenNotLoading) {
    BarLoader b;
    b.loader->gameObject().SendMessage("_Start");
    b.run.Tick(6);
    EXPECT_EQ(b.run.scene(), "Dead");
    for (float w : b.widths) EXPECT_EQ(w, 10);
    EXPECT_FLOAT_EQ(b.bar->rectTransform().sizeDelta.x, 10);
}
