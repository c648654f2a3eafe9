/*
 * Checks the family of components that store a fixed number under "Level" when they start, two of
 * which also set "CON" to 1. Writers are created by registered name, so the tests also cover the
 * names that scene files depend on. Each test reads the preferences after a tick, because nothing
 * is written until Start runs. The last test boots the shipped level scenes and expects each to
 * store its own number.
 */
#include <gtest/gtest.h>

#include "support/Game.h"

using namespace engine;

namespace {

struct WriterCase {
    const char* name;
    int level;
    bool marksGameStarted;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds a writer by its registered name, as a scene file would.
Component& AddByName(GameObject& go, const char* name) {
    // An unregistered name throws with that name in the message, before the null result could be
    // dereferenced.
    const ClassInfo* info = Registry().Find(name);
    if (!info) throw std::runtime_error(std::string("not registered: ") + name);
    return go.AddComponent(*info);
}

class LevelWriters : public ::testing::TestWithParam<WriterCase> {};
}  // namespace

TEST_P(LevelWriters, StoreTheirLevelWhenTheyStart) {
    auto c = GetParam();
    test::TestWorld w = flowtest::CodeWorld();
    auto& prefs = w.app().Get<engine::PrefStore>();
    // No writer stores 99, so finding it unchanged after the component is added proves that adding
    // alone writes nothing.
    prefs.SetInt("Level", 99);
    AddByName(w.Create("LevelState"), c.name);
    EXPECT_EQ(prefs.GetInt("Level"), 99) << "written before Start";
    w.Tick();
    EXPECT_EQ(prefs.GetInt("Level"), c.level);
    EXPECT_EQ(prefs.GetInt("CON"), c.marksGameStarted ? 1 : 0);
    // An absent key also reads as 0, so HasKey is needed to tell "never written" from "written as
    // 0".
    EXPECT_EQ(prefs.HasKey("CON"), c.marksGameStarted);
}

TEST_P(LevelWriters, WriteWhenTheirObjectIsFirstSwitchedOn) {
    auto c = GetParam();
    test::TestWorld w = flowtest::CodeWorld();
    auto& go = w.Create("LevelState");
    go.SetActive(false);
    AddByName(go, c.name);
    // Start does not run on an inactive object, however many frames pass; it comes in the first
    // tick after the object is switched on.
    w.Tick(3);
    EXPECT_FALSE(w.app().Get<engine::PrefStore>().HasKey("Level"));
    go.SetActive(true);
    w.Tick();
    EXPECT_EQ(w.app().Get<engine::PrefStore>().GetInt("Level"), c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Family, LevelWriters,
    ::testing::Values(WriterCase{"Level1Con", 1, true}, WriterCase{"PreffNast", 1, true},
                      WriterCase{"Level2Com", 2, false}, WriterCase{"PrefLevel2", 2, false},
                      WriterCase{"Level3Com", 3, false}, WriterCase{"DayDownPreff", 3, false},
                      WriterCase{"Level4Con", 4, false}, WriterCase{"PrefLevel3", 4, false},
                      WriterCase{"Level5Con", 5, false}, WriterCase{"PrefLevel4", 5, false},
                      WriterCase{"Level6Con", 6, false}, WriterCase{"PreffLevel5", 6, false},
                      WriterCase{"Level7Con", 7, false}, WriterCase{"PrefLevel6", 7, false},
                      WriterCase{"Level8Con", 8, false}, WriterCase{"PrefLevel7", 8, false},
                      WriterCase{"Level9Con", 9, false}, WriterCase{"PrefSinema", 9, false},
                      WriterCase{"Level10Con", 10, false}, WriterCase{"Level11Con", 11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelWriter, GameStartedIsWrittenBeforeTheLevel) {
    test::TestWorld w = flowtest::CodeWorld();
    AddByName(w.Create("LevelState"), "PreffNast");
    w.Tick();
    auto writes = w.trace().OfKind("pref-written");
    // The exact size also rules out a repeated write; then the order within the trace is the order
    // of writing.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].subject, "CON");
    EXPECT_EQ(writes[0].detail, "1");
    EXPECT_EQ(writes[1].subject, "Level");
}

TEST(LevelWriter, EveryShippedLevelSceneStoresItsLevel) {
    // The level scenes, in the order of the stored number.
    const char* scenes[] = {"Level1", "Level3-R", "Level3", "Level4",  "Level5", "Level6",
                            "Level7", "Level8",   "Level9", "Level10", "Level11"};
    // Levels count from 1 and the array from 0, hence the minus one. Scene names do not follow the
    // numbers throughout: level 2 is "Level3-R". A new run per level gives each scene an
    // application of its own.
    for (int level = 1; level <= 11; ++level) {
        flowtest::GameRun run;
        ASSERT_TRUE(run.Boot(scenes[level - 1]));
        run.Tick();
        EXPECT_EQ(run.prefs().GetInt("Level"), level) << scenes[level - 1];
        EXPECT_EQ(run.prefs().GetInt("CON"), level == 1 ? 1 : 0) << scenes[level - 1];
    }
}
