// The shipped scenes as a chain: every scene of the build list starts on its own, each level
// ends through its completion in the scene that follows it, and each loading or story scene
// opens the next level.
#include <gtest/gtest.h>

#include "engine/scene/Project.h"
#include "support/Game.h"

using contenttest::ContentRun;
using namespace engine;

TEST(ShippedScenes, EveryBuildSceneStartsOnItsOwnWithoutErrors) {
    std::vector<std::string> names;
    {
        ContentRun probe;
        for (auto& entry : probe.app().Get<engine::Project>().buildList)
            names.push_back(entry.name);
    }
    ASSERT_FALSE(names.empty());
    for (auto& name : names) {
        ContentRun run;
        ASSERT_TRUE(run.Boot(name)) << name;
        run.RunFor(1);
        EXPECT_EQ(run.errors(), 0u) << name;
    }
}

namespace {

// How a level ends: the completion component the scene holds, the exit zone that sets it off,
// and the scene that follows. `tap` names a control to tap `tapAfter` seconds after the exit.
struct Ending {
    const char* level;
    int stored;  // the "Level" its writer stores
    const char* completion;
    const char* exit;
    const char* next;
    double tapAfter = 0;
    const char* tap = nullptr;
};

const Ending kEndings[] = {
    {"Level1", 1, "LevelWinStart", "Exit", "LoadLevel2"},
    {"Level3-R", 2, "LevelWinS_1", "Exit", "DayDown"},
    {"Level3-R", 2, "LWIIURII", "BackDoor", "LoadLevel3"},
    {"Level3", 3, "ENDL3", "Exit", "LoadLevel4"},
    {"Level4", 4, "ENDLevel4", "Exit", "LoadLevel5"},
    {"Level5", 5, "LevelWinL3", "Exit", "LoadLevel6"},
    {"Level6", 6, "LevelWinL4", "Exit", "LoadLevel7"},
    {"Level7", 7, "LevelWinLL7", "Exit", "LoadLevel8"},
    {"Level8", 8, "TVWin", "Exit", "Sinema"},
    {"Level8", 8, "LevelWin1", "BackDoor", "LoadLevel9"},
    {"Level9", 9, "LevelWin9L", "Exit", "LoadLevel10"},
    // No completion component leads on to level 11: the level's ending does.
    {"Level10", 10, "LL10Pause", "Exit", "Level11", 20.2, "Touch"},
    {"Level11", 11, "TheENDLL11", "Exit", "Dead2"},
};

// The loading and story scenes and the scene each opens (the captions before level 3 lead into
// its loading scene).
const std::pair<const char*, const char*> kLoaders[] = {
    {"IntroSinema", "Level1"}, {"LoadLevel2", "Level3-R"}, {"DayDown", "LoadLevel3"},
    {"LoadLevel3", "Level3"},  {"LoadLevel4", "Level4"},   {"LoadLevel5", "Level5"},
    {"LoadLevel6", "Level6"},  {"LoadLevel7", "Level7"},   {"LoadLevel8", "Level8"},
    {"Sinema", "Level9"},      {"LoadLevel9", "Level9"},   {"LoadLevel10", "Level10"},
    {"Dead2", "MainMenu"},     {"TheEND", "MainMenu"},     {"LoadMainMenu", "MainMenu"},
    {"Dead", "Dead"},  // waits for a tap on its touch area
};

bool HasComponent(ContentRun& run, const std::string& type) {
    for (auto* o : run.app().world().Objects())
        if (o->GetComponentByName(type)) return true;
    return false;
}

}  // namespace

TEST(ShippedScenes, EachLevelEndsThroughItsCompletionInTheSceneThatFollows) {
    for (const Ending& e : kEndings) {
        SCOPED_TRACE(std::string(e.level) + " through " + e.exit);
        ContentRun run;
        ASSERT_TRUE(run.Boot(e.level));
        run.Tick();
        EXPECT_EQ(run.prefs().GetInt("Level"), e.stored);
        EXPECT_TRUE(HasComponent(run, e.completion)) << e.completion;
        run.MovePlayerInto(e.exit);
        if (e.tap) {
            run.RunFor(e.tapAfter);
            run.Tap(e.tap);
        }
        ASSERT_TRUE(run.RunUntilSceneChanges(40));
        EXPECT_EQ(run.scene(), e.next);
        EXPECT_EQ(run.errors(), 0u);
    }
}

TEST(ShippedScenes, EachLoadingAndStorySceneOpensTheNextLevel) {
    for (auto& [scene, next] : kLoaders) {
        SCOPED_TRACE(scene);
        ContentRun run;
        ASSERT_TRUE(run.Boot(scene));
        bool changed = run.RunUntilSceneChanges(70);
        EXPECT_EQ(run.scene(), next);
        EXPECT_EQ(changed, std::string(scene) != next);
        EXPECT_EQ(run.errors(), 0u);
    }
}

// Every level has its death: the player's health runs out, the level's death object takes over
// and the death scene follows.
TEST(ShippedScenes, EveryLevelEndsInTheDeathSceneWhenThePlayersHealthRunsOut) {
    for (const Ending& e : kEndings) {
        if (e.exit != std::string("Exit")) continue;
        SCOPED_TRACE(e.level);
        ContentRun run;
        ASSERT_TRUE(run.Boot(e.level));
        run.Tick();
        GameObject& player = run.Require("Player");
        EXPECT_EQ(player.tag, "Player");
        player.SendMessage("Damage", Value(0.6f), SendMessageOptions::RequireReceiver);
        run.Tick();
        EXPECT_FALSE(run.Require("Death").activeSelf());
        player.SendMessage("Damage", Value(0.6f), SendMessageOptions::RequireReceiver);
        run.Tick();
        EXPECT_TRUE(run.Require("Death").activeSelf());
        ASSERT_TRUE(run.RunUntilSceneChanges(3));
        EXPECT_EQ(run.scene(), "Dead");
        EXPECT_EQ(run.errors(), 0u);
    }
}
