// The camcorder's savers: a level's end saves the camcorder once, a fresh start clears it
// before the camcorder loads, and the first level's battery comes after that load.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "game/flow/saves/CamcorderSavers.h"
#include "support/Game.h"
#include "tests/game/camera/CamcorderRig.h"

using namespace engine;
using camcordertest::Camcorder;
using game::ClearData;
using game::SaveData;

TEST(SaveData, SavesTheCamcorderOnceHoweverOftenItsObjectIsSwitchedOn) {
    Camcorder c(2);
    c.cam->time = 12.5f;
    c.cam->batteryHolder.front().Energy = 80;
    auto& carrier = c.w.Create("SaveBatt");
    carrier.SetActive(false);
    carrier.AddComponent<SaveData>();
    carrier.SetActive(true);
    c.w.Tick();
    PrefStore& p = c.w.app().Get<PrefStore>();
    EXPECT_FLOAT_EQ(p.GetFloat("Time"), 12.5f);
    EXPECT_EQ(p.GetInt("BatteryCount"), 2);
    EXPECT_FLOAT_EQ(p.GetFloat("BatteryCharge"), 80);
    EXPECT_FALSE(p.HasUnsavedChanges());
    EXPECT_EQ(test::ObjectNamed(c.w.app(), "SaveBatt"), nullptr);
    EXPECT_EQ(test::CountOf(c.w.trace(), "pref-written", "Time"), 1);
    // Gone after the first save: a second switch finds nothing left to save again.
    c.cam->time = 99;
    c.w.Tick(2);
    EXPECT_FLOAT_EQ(p.GetFloat("Time"), 12.5f);
}

TEST(CamcorderSavers, WithoutACamcorderTheyOnlyRemoveThemselves) {
    auto w = test::CodeWorld();
    w.app().Get<PrefStore>().SetFloat("Time", 5);
    w.Create("Save").AddComponent<SaveData>();
    w.Create("Clear").AddComponent<ClearData>();
    w.Tick(2);
    EXPECT_EQ(test::ObjectNamed(w.app(), "Save"), nullptr);
    EXPECT_EQ(test::ObjectNamed(w.app(), "Clear"), nullptr);
    EXPECT_FLOAT_EQ(w.app().Get<PrefStore>().GetFloat("Time"), 5);
    EXPECT_EQ(w.log().ErrorCount(), 0u);
}

// A clear in the scene runs as the scene is made, before the camcorder loads: the camcorder then
// starts with its own batteries and no recorded time.
TEST(ClearData, ClearsTheStoredCamcorderBeforeItLoads) {
    test::RegisterGameClasses();
    PrefStore* p = nullptr;
    Camcorder c(1, {}, [&] {
        p = &Application::Current().Get<PrefStore>();
        p->SetFloat("Time", 30);
        p->SetInt("BatteryCount", 3);
        p->SetFloat("BatteryCharge", 7);
        Application::Current().world().Create("Clear").AddComponent<ClearData>();
    });
    for (const char* key : {"Time", "BatteryCount", "BatteryCharge"})
        EXPECT_FALSE(p->HasKey(key)) << key;
    EXPECT_FALSE(p->HasUnsavedChanges());
    // Nothing was left to load: the camcorder keeps the battery the scene gave it.
    EXPECT_EQ(c.cam->BatteryCount(), 1);
    EXPECT_FLOAT_EQ(c.cam->batteryHolder.front().Energy, 200);
    EXPECT_FLOAT_EQ(c.cam->time, 0);
    EXPECT_EQ(test::ObjectNamed(c.w.app(), "Clear"), nullptr);
}

TEST(ClearDataL1, ShowsTheBatteryTwoSecondsIn) {
    auto w = test::CodeWorld();
    auto& batt = w.Create("Batt");
    batt.SetActive(false);
    auto& host = w.Create("Host");
    host.SetActive(false);
    host.AddComponent<game::ClearDataL1>().Batt = &batt;
    host.SetActive(true);
    w.RunFor(2 - 2 * test::kFrame);
    EXPECT_FALSE(batt.activeSelf());
    w.RunFor(3 * test::kFrame);
    EXPECT_TRUE(batt.activeSelf());
}
