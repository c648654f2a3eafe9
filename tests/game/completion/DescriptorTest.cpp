/*
 * Pins down the text names through which scenes reach the game's classes: the registered class
 * name, its fields in order and its callable methods. The tests read only the class registry, so
 * no world or run is created, and the classes must be registered before the first lookup. One
 * parameterised test compares a table of expected shapes with the registry; two plain tests check
 * that the level-ending classes are separate types and which of them have a Start hook.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "support/Game.h"

using namespace engine;

namespace {

// What the scenes can set and call on each class, by its registered name.
struct Shape {
    const char* name;
    std::vector<std::string> fields;
    std::vector<std::string> methods;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// Field lists shared by several rows. A row that uses one claims exactly these fields in this
// order, so a class that gains a field needs a list of its own.
const std::vector<std::string> kEnd = {"Player", "PlayerPanelroot", "SaveBatt"};
const std::vector<std::string> kTagged = {"Player", "Panelroot"};
const std::vector<std::string> kPicap = {"Picap"};
const std::vector<std::string> kNone = {};

class SceneFacing : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(SceneFacing, FieldsInDeclarationOrderAndItsEntryPoints) {
    // Runs again for each case, so registration has to tolerate being repeated within one process.
    completiontest::RegisterClasses();
    const Shape& s = GetParam();
    const ClassInfo* info = Registry().Find(s.name);
    // An ASSERT rather than an EXPECT, because the lines below dereference info.
    ASSERT_NE(info, nullptr) << s.name << " is not registered";
    EXPECT_TRUE(info->isBehaviour);
    std::vector<std::string> fields;
    for (auto& f : info->fields) fields.push_back(f.name);
    // Comparing whole vectors catches a missing, extra, renamed or reordered field, not just an
    // absent one.
    EXPECT_EQ(fields, s.fields);
    std::vector<std::string> methods;
    for (auto& m : info->methods) methods.push_back(m.name);
    EXPECT_EQ(methods, s.methods);
}

// A row holds the class name, its fields and its methods. The two level 2 cinematics show how
// close rows can be: DeadLevel2SPicap differs from DeadLevel2Sinema by the leading TriggerOBJ
// field and the Picap method.
INSTANTIATE_TEST_SUITE_P(
    Completion, SceneFacing,
    ::testing::Values(
        Shape{"LevelWinStart", kEnd, kPicap}, Shape{"LevelWin1II", kEnd, kPicap},
        Shape{"LWIIURII", kEnd, kNone}, Shape{"LevelWinS_1", kEnd, kPicap},
        Shape{"ENDL3", kEnd, kNone}, Shape{"ENDLevel4", kEnd, kNone},
        Shape{"LevelWin2", kEnd, kNone}, Shape{"LevelWinL3", kEnd, kPicap},
        Shape{"WinLevelR2_5", kTagged, kNone}, Shape{"ENDLevel6Z", kEnd, kNone},
        Shape{"LevelWinL4", kEnd, kPicap}, Shape{"LevelWinLL7", kEnd, kPicap},
        Shape{"TVWin", {"Player", "PlayerPanelroot", "TVCub"}, kPicap},
        Shape{"LevelWin1", kEnd, kPicap},
        Shape{"LevelWin9L",
              {"Player", "PlayerPanelroot", "SaveBatt", "AIOFFPack", "AISteyPac", "AISteyPacDislov",
               "PlayerCamera", "PlayerCamera1", "PlayerCamera2", "CameraTreler", "Frez", "Pause",
               "LiteOFF", "LiteON", "LampOFF", "LampON", "Effect"},
              kPicap},
        Shape{"TheENDLL11",
              {"MaxSinema", "AllesaSinema", "PlayerCamera", "PlayerCamera1", "PlayerCamera2",
               "MaxCamera", "DoorOPEN", "Freez", "Player", "PlayerPanelroot", "Spher",
               "AllesaCrash", "Saund1", "Saund2", "Saund3", "Pause"},
              {"Picap", "END"}},
        Shape{"DeadLevel", kTagged, kNone}, Shape{"ExitLevel", kTagged, kNone},
        Shape{"PauseDeadL", {"Nadpis", "Touch"}, kNone}, Shape{"LL10Pause", {"Touch"}, kNone},
        Shape{"ToucjDead", {"LoadMenu"}, kNone},
        Shape{"DeadLevel2Sinema",
              {"ElisStart", "Camera1", "Camera2", "Camera3", "LevelSaund", "SinemaSatr",
               "SinemaStop"},
              kNone},
        Shape{"DeadLevel2SPicap",
              {"TriggerOBJ", "ElisStart", "Camera1", "Camera2", "Camera3", "LevelSaund",
               "SinemaSatr", "SinemaStop"},
              kPicap},
        Shape{"TheEND", {"LoadLevel", "touchSound1", "Sound", "PlayerCamera"}, kNone},
        Shape{"LeWin2",
              {"PlayerCamera", "Freez", "LevelWin", "Intro", "DoorCol", "CameraStop"},
              kPicap},
        Shape{"LevelWinIIDoor", {"DoorClose", "ElisSound", "ElisSaund1"}, {"DoorWin"}},
        Shape{"MonstrEND", {"ENDGame"}, {"END"}},
        Shape{"MonstrDead", {"onl", "offl", "triggerEnter"}, kNone},
        Shape{"DamageHandler", {"health", "OnDamage", "OnDeath", "lastDamage"}, {"Damage"}},
        Shape{"ObjectSwitch", {}, {"SwitchOn", "SwitchOff"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFacing, EachMemberIsItsOwnClass) {
    completiontest::RegisterClasses();
    const char* members[] = {
        "LevelWinStart", "LevelWin1II", "LWIIURII",     "LevelWinS_1", "ENDL3",      "ENDLevel4",
        "LevelWin2",     "LevelWinL3",  "WinLevelR2_5", "ENDLevel6Z",  "LevelWinL4", "LevelWinLL7",
        "TVWin",         "LevelWin1",   "LevelWin9L",   "DeadLevel",   "ExitLevel"};
    // Two names registered for one C++ type would fall into a single entry, so the 17 names would
    // then yield fewer than 17 types.
    std::set<std::type_index> types;
    for (const char* m : members) {
        const ClassInfo* info = Registry().Find(m);
        ASSERT_NE(info, nullptr) << m;
        EXPECT_EQ(info->name, m);
        types.insert(info->type);
    }
    EXPECT_EQ(types.size(), std::size(members));
}

TEST(SceneFacing, MembersStartedBySceneHaveAStartStepAndTheOthersNone) {
    completiontest::RegisterClasses();
    for (const char* m : {"LWIIURII", "ENDL3", "ENDLevel4", "LevelWin2", "WinLevelR2_5",
                          "ENDLevel6Z", "DeadLevel", "ExitLevel"})
        EXPECT_NE(Registry().Find(m)->hooks.Start, nullptr) << m;
    // These nine have Picap in their table rows and wait for that message. A Start hook would give
    // them a second way to begin, without it.
    for (const char* m : {"LevelWinStart", "LevelWin1II", "LevelWinS_1", "LevelWinL3", "LevelWinL4",
                          "LevelWinLL7", "TVWin", "LevelWin1", "LevelWin9L"})
        EXPECT_EQ(Registry().Find(m)->hooks.Start, nullptr) << m;
}
