/*
 * Follows a camcorder through raising, recording, changing batteries, stopping, and saving for the
 * next level. The rig from CamcorderRig.h makes the object with its links and runs the first
 * frame; tests then press the record button, let time pass, and read the shown objects, filters,
 * sounds, battery queue and stored prefs. Recording drains the front battery by one unit per
 * second, so waiting times translate directly into energy. Raise runs two frames beyond the two
 * seconds of raising, which is why totals are compared with a tolerance of a few frames.
 */
#include <gtest/gtest.h>

#include "framework/effects/NightVisionFilter.h"
#include "framework/effects/NoiseFilter.h"
#include "framework/effects/VideoTapeFilter.h"
#include "game/camera/Battery.h"
#include "game/camera/CineCamera.h"
#include "support/Game.h"
#include "tests/game/camera/CamcorderRig.h"

using namespace engine;
using camcordertest::Camcorder;
using game::Battery;
using game::CineCamera;
using test::kFrame;

TEST(CineCamera, TheFirstCamcorderIsTheInstanceAndGoesWithItsObject) {
    Camcorder c;
    EXPECT_EQ(CineCamera::Instance(), c.cam);
    auto& second = c.w.Create("Second").AddComponent<CineCamera>();
    EXPECT_NE(CineCamera::Instance(), &second);
    Destroy(c.cam->gameObject());
    c.w.Tick();
    // The second camcorder still exists at this point, yet it does not take over as the instance.
    EXPECT_EQ(CineCamera::Instance(), nullptr);
}

TEST(CineCamera, RaisingTakesTwoSecondsWithTheButtonOff) {
    Camcorder c;
    // The rig makes the gauge active; the camcorder hid it at its start.
    EXPECT_FALSE(c.Shown("Gauge"));
    EXPECT_EQ(c.counter->text(), " 1");
    c.record->Press();
    EXPECT_TRUE(c.Shown("Gauge"));
    EXPECT_TRUE(c.Shown("CameraUP"));
    EXPECT_FALSE(c.Shown("BB"));
    EXPECT_FALSE(c.cam->ButtonCamera->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(c.Sounds("enable"), 1);
    // Stops three frames before the raise ends, and the five frames further down pass the end by
    // two.
    c.w.RunFor(2 - 3 * kFrame);
    EXPECT_FALSE(c.cam->isActive);
    EXPECT_FALSE(c.Filter<framework::VideoTapeFilter>());
    // A second press during the raise starts nothing more.
    c.cam->StartRecord();
    EXPECT_EQ(c.Sounds("enable"), 1);
    c.w.RunFor(5 * kFrame);
    EXPECT_TRUE(c.cam->isActive);
    EXPECT_TRUE(c.Filter<framework::VideoTapeFilter>());
    for (auto* n :
         {"BB", "BB1", "IC", "BB2", "OBJCamera1", "OBJCamera2", "OBJCamera3", "PointL", "CameraON"})
        EXPECT_TRUE(c.Shown(n)) << n;
    EXPECT_FALSE(c.Shown("CameraOFF"));
    EXPECT_FALSE(c.Shown("CameraUP"));
    EXPECT_TRUE(c.cam->ButtonCamera->GetComponent<BoxCollider>()->enabled());
    // One recording: 10 seconds take 10 units of the battery.
    float before = c.cam->batteryHolder.front().Energy;
    c.w.RunFor(10);
    // Had the second press started another recording, the drop would be near 20.
    EXPECT_NEAR(before - c.cam->batteryHolder.front().Energy, 10, 2 * kFrame);
}

TEST(CineCamera, StoppingLowersInOneSecondAndLeavesTheBBsShown) {
    Camcorder c;
    c.Raise();
    // Puts night vision and its sound on, so that the stop has something to switch off.
    c.cam->ICEffect();
    EXPECT_TRUE(c.Filter<framework::NightVisionFilter>());
    EXPECT_TRUE(c.Shown("ICSaund"));
    c.record->Press();
    EXPECT_FALSE(c.cam->isActive);
    EXPECT_EQ(c.Sounds("disable"), 1);
    EXPECT_FALSE(c.Filter<framework::VideoTapeFilter>());
    EXPECT_FALSE(c.Filter<framework::NightVisionFilter>());
    // IC and ICOFF both have to go, whichever of them was shown when the recording stopped.
    for (auto* n : {"OBJCamera1", "CameraON", "IC", "ICOFF", "PointL", "ICSaund", "Gauge"})
        EXPECT_FALSE(c.Shown(n)) << n;
    for (auto* n : {"CameraOFF", "CameraDOWN", "BB", "BB1", "BB2"}) EXPECT_TRUE(c.Shown(n)) << n;
    c.w.RunFor(1 - 3 * kFrame);
    EXPECT_TRUE(c.Shown("CameraDOWN"));
    c.w.RunFor(5 * kFrame);
    EXPECT_FALSE(c.Shown("CameraDOWN"));
    // Stopping when not recording does nothing.
    c.cam->StopRecord();
    EXPECT_EQ(c.Sounds("disable"), 1);
}

TEST(CineCamera, TheTimerShowsTheTotalOfAllRecordings) {
    // Two recordings of 100 seconds plus the extra frames need slightly more than the 200 units of
    // one battery.
    Camcorder c(2);
    c.Raise();
    c.w.RunFor(100);
    c.record->Press();
    // Covers the one second of lowering before the button is used again.
    c.w.RunFor(3);
    c.Raise();
    c.w.RunFor(100);
    // Each raise adds the frames run past its 2 seconds.
    EXPECT_NEAR(c.cam->time, 200, 10 * kFrame);
    // 200 seconds are 3 minutes and 20 seconds; the fraction from the extra frames is cut off.
    EXPECT_EQ(c.timer->text(), "00:03:20");
}

TEST(CineCameraUI, FormatsHoursMinutesAndWholeSeconds) {
    // Fractions are dropped, not rounded: 205.9 seconds show 25 seconds after 3 minutes. The hours
    // start again after a day, so 86400 + 61 shows one minute and one second.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},    {205.9, "00:03:25"}, {3599.4, "00:59:59"},
                 {3600, "01:00:00"}, {86399, "23:59:59"}, {86400 + 61, "00:01:01"}};
    for (auto& k : cases) EXPECT_EQ(game::CineCameraUI::FormatTime(k.seconds), k.text) << k.seconds;
}

TEST(CineCamera, TwoBatteriesLastFourHundredSecondsThenItStopsByItself) {
    Camcorder c(2);
    std::vector<int> counts;
    c.cam->OnBatteryCountUpdate.AddListener([&](int n) { counts.push_back(n); });
    int stops = 0;
    c.cam->OnStopCameraRecord.AddListener([&] { ++stops; });
    float lowest = 100;
    c.cam->OnBatteryEnergyUpdate.AddListener([&](float p) { lowest = std::min(lowest, p); });
    c.Raise();
    // At 199 seconds the first battery still has nearly one unit, so no change of count has been
    // reported yet.
    c.w.RunFor(200 - 1);
    EXPECT_TRUE(counts.empty());
    c.w.RunFor(2);
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(c.counter->text(), " 1");
    EXPECT_TRUE(c.cam->isActive) << "no pause at the change of battery";
    EXPECT_EQ(c.Sounds("disable"), 0);
    // The waits add up to 199 + 2 + 197 = 398 seconds, with about two units left in the second
    // battery. The last 2 seconds, with the extra frames from Raise, take it just past empty.
    c.w.RunFor(200 - 3);
    EXPECT_TRUE(c.cam->isActive);
    c.w.RunFor(2);
    EXPECT_FALSE(c.cam->isActive);
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(c.Sounds("disable"), 1);
    EXPECT_TRUE(c.Shown("CameraDOWN"));
    EXPECT_FALSE(c.Shown("Gauge"));
    EXPECT_NEAR(c.cam->time, 400, 3 * kFrame);
    // The frame that empties a battery takes it a little below 0.
    EXPECT_LT(lowest, 0);
    // Allows the drain of two frames: 2 * kFrame units out of 200, which is kFrame percent.
    EXPECT_GT(lowest, -2 * kFrame * 100 / Battery::capacity);
    // No battery left: the button does nothing.
    c.record->Press();
    c.w.RunFor(3);
    EXPECT_FALSE(c.cam->isActive);
    EXPECT_EQ(c.Sounds("enable"), 1);
}

TEST(CineCamera, ABatteryPickedUpWhileRecordingQueuesBehindTheOthers) {
    Camcorder c(1);
    c.Raise();
    c.w.RunFor(50);
    c.cam->AddBattery(Battery());
    // The counter follows at once, without waiting for a change of battery.
    EXPECT_EQ(c.counter->text(), " 2");
    c.w.RunFor(10);
    EXPECT_FLOAT_EQ(c.cam->batteryHolder.back().Energy, Battery::capacity);
    // The front battery alone has paid for the 60 seconds: 200 - 60 leaves about 140.
    EXPECT_LT(c.cam->batteryHolder.front().Energy, 141);
}

TEST(CineCamera, TheGaugeFollowsTheBatteryInPercent) {
    Camcorder c(1);
    c.Raise();
    // About 98 units are used, leaving a little under 51 percent. The gauge holds that as a
    // fraction near 0.51, the battery as a number near 51.
    c.w.RunFor(100 - 2);
    EXPECT_NEAR(c.gauge->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(c.cam->batteryHolder.front().DischargePrecent(), 50, 1);
}

TEST(CineCamera, ThePulseRunsOnlyWhenTheLevelAsksForIt) {
    for (int horror : {0, 1}) {
        // The pref is written in the hook that runs before the camcorder is made, so it is there
        // when the camcorder starts.
        Camcorder c(1, [horror] { Prefs::SetInt("CameraHoror", horror); });
        c.Raise();
        EXPECT_EQ(c.Filter<framework::NoiseFilter>(), horror == 1) << horror;
        EXPECT_EQ(c.Shown("Serdce"), horror == 1);
        // Four flashes in the first 2.4 seconds, then 25 seconds quiet, then it begins again.
        int flashes = 0;
        bool was = c.Shown("Serdce");
        // The first flash is already showing when Raise returns, so the loop would not see it
        // begin.
        flashes += was;
        for (int i = 0; i < 60 * 3; ++i) {
            c.w.Tick();
            bool now = c.Shown("Serdce");
            // Counts only the change from hidden to shown, so a flash that lasts many frames
            // counts once.
            flashes += now && !was;
            was = now;
        }
        EXPECT_EQ(flashes, horror ? 4 : 0);
        // 3 + 24.8 = 27.8 seconds is 0.4 past the 2.4 + 25 of one round, which falls in a flash of
        // the next.
        c.w.RunFor(24.8);
        EXPECT_EQ(c.Shown("Serdce"), horror == 1) << "a new pulse after 27.4 seconds";
        c.record->Press();
        EXPECT_FALSE(c.Filter<framework::NoiseFilter>());
        EXPECT_FALSE(c.Shown("Serdce"));
    }
}

// ---- carried between levels ----

TEST(CineCamera, SaveWritesTimeCountAndChargeAndTheNextCamcorderLoadsThem) {
    Camcorder c(3);
    c.Raise();
    c.w.RunFor(30);
    c.cam->Save();
    // Read with no frame between it and the save, so it must equal the stored charge exactly.
    float charge = c.cam->batteryHolder.front().Energy;
    float recorded = c.cam->time;
    EXPECT_EQ(Prefs::GetInt("BatteryCount"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("BatteryCharge"), charge);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Time"), c.cam->time);
    // The next level's camcorder, with a battery of its own.
    Destroy(c.cam->gameObject());
    // The object is about to go, and the rig's pointer must not outlive it.
    c.cam = nullptr;
    // Completes the removal before the next camcorder is made, because a second one does not
    // become the instance while the first lives.
    c.w.Tick();
    auto& next = c.w.Create("Next").AddComponent<CineCamera>();
    next.gui.batteryIcon = c.gauge;
    next.gui.batteryCounter = c.counter;
    next.gui.timerText = c.timer;
    next.gui.recordButton = c.record;
    // Has to be replaced by the stored ones: the count below is 3, not 4.
    next.batteryHolder.push_back(Battery());
    c.w.Tick();
    ASSERT_EQ(next.BatteryCount(), 3);
    // One charge is stored for the whole queue. It goes to the front battery, and the others come
    // back full.
    EXPECT_FLOAT_EQ(next.batteryHolder[0].Energy, charge);
    EXPECT_FLOAT_EQ(next.batteryHolder[1].Energy, Battery::capacity);
    EXPECT_FLOAT_EQ(next.batteryHolder[2].Energy, Battery::capacity);
    EXPECT_FLOAT_EQ(next.time, recorded);
    EXPECT_NEAR(next.time, 30, 6 * kFrame);
    EXPECT_EQ(c.counter->text(), " 3");
}

TEST(CineCamera, LoadingTable) {
    // `count`, `charge` and `hasTime` say whether each key is written at all; a written charge is
    // 55 and a written time is 12. The time loads on its own, whatever the count says, while the
    // charge is used only with a count above 0.
    struct Case {
        const char* what;
        bool count;
        int countValue;
        bool charge;
        bool hasTime;
        int expectCount;
        float expectFirst;
        float expectTime;
    } cases[] = {
        {"nothing stored keeps the own battery", false, 0, false, false, 1, 200, 0},
        {"a count of 0 keeps the own battery and ignores the charge", true, 0, true, true, 1, 200,
         12},
        {"a count of 2 replaces the own battery", true, 2, true, false, 2, 55, 0},
        {"a count without a charge loads an empty first battery", true, 1, false, true, 1, 0, 12},
    };
    for (auto& k : cases) {
        Camcorder c(1, [&] {
            if (k.count) Prefs::SetInt("BatteryCount", k.countValue);
            if (k.charge) Prefs::SetFloat("BatteryCharge", 55);
            if (k.hasTime) Prefs::SetFloat("Time", 12);
        });
        ASSERT_EQ(c.cam->BatteryCount(), k.expectCount) << k.what;
        EXPECT_FLOAT_EQ(c.cam->batteryHolder.front().Energy, k.expectFirst) << k.what;
        EXPECT_FLOAT_EQ(c.cam->time, k.expectTime) << k.what;
    }
}

TEST(CineCamera, AnEmptyQueueSavesNoChargeAndClearingDeletesAllThree) {
    Camcorder c(0);
    c.cam->time = 7;
    c.cam->Save();
    EXPECT_EQ(Prefs::GetInt("BatteryCount"), 0);
    EXPECT_TRUE(Prefs::HasKey("BatteryCount"));
    EXPECT_FALSE(Prefs::HasKey("BatteryCharge"));
    // Without a battery there is no charge to store, so one is added to give the clearing all
    // three keys to delete.
    c.cam->batteryHolder.push_back(Battery());
    c.cam->Save();
    EXPECT_TRUE(Prefs::HasKey("BatteryCharge"));
    c.cam->ClearSave();
    for (auto* k : {"BatteryCharge", "BatteryCount", "Time"}) EXPECT_FALSE(Prefs::HasKey(k)) << k;
}
