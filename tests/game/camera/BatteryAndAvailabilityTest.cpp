/*
 * Checks the battery's percentage, the objects that give the player batteries or the camcorder,
 * and the small components that pass camera state on. Most tests build the objects in code, set
 * their links, and then either send the message a pick-up would get or run a frame so that the
 * component does its work at its start. State travels between components through stored prefs and
 * the static fade settings, so the order in which objects are made and ticked matters. Results are
 * read from active flags, prefs and the camcorder's queue.
 */
#include <gtest/gtest.h>

#include "game/camera/Battery.h"
#include "game/camera/CameraAvailability.h"
#include "game/camera/CineCamera.h"
#include "support/Game.h"

using namespace engine;
using game::Battery;
using test::kFrame;

TEST(Battery, PercentTable) {
    // The percentage is energy / 200 * 100, so 100 units give 50. It is not clamped: -0.5 units
    // give -0.25 percent.
    struct Case {
        float energy, percent;
    } cases[] = {{200, 100}, {100, 50}, {0, 0}, {-0.5f, -0.25f}};
    for (auto& k : cases) {
        Battery b;
        EXPECT_FLOAT_EQ(b.Energy, 200);
        b.Energy = k.energy;
        EXPECT_FLOAT_EQ(b.DischargePrecent(), k.percent) << k.energy;
    }
    EXPECT_FLOAT_EQ(Battery::Capacity(), 200);
    EXPECT_FLOAT_EQ(game::BatteryS().DischargePrecent(), 100);
}

namespace {
// A camcorder with just its overlay linked. The links are set before the first tick, which is when
// the camcorder starts.
struct WithCamcorder {
    test::TestWorld w = test::CodeWorld();
    game::CineCamera* cam = nullptr;
    WithCamcorder() {
        cam = &w.Create("Camcorder").AddComponent<game::CineCamera>();
        cam->gui.batteryIcon = &w.Create("Gauge").AddComponent<Image>();
        cam->gui.batteryCounter = &w.Create("Counter").AddComponent<Text>();
        cam->gui.timerText = &w.Create("Timer").AddComponent<Text>();
        cam->gui.recordButton = &w.Create("Record").AddComponent<Button>();
    }
};
}  // namespace

TEST(BatteryHolder, PickUpHandsAFullBatteryOverAndRemovesThePickUp) {
    WithCamcorder c;
    auto& holder = c.w.Create("Battery").AddComponent<game::BatteryHolder>();
    // Starts the camcorder and shows that a battery lying in the scene does not count until it is
    // picked up.
    c.w.Tick();
    EXPECT_EQ(c.cam->BatteryCount(), 0);
    holder.gameObject().SendMessage("PickUp");
    // Lets the frame finish, so that the pick-up's object is really gone when it is looked up
    // below.
    c.w.Tick();
    EXPECT_EQ(c.cam->BatteryCount(), 1);
    EXPECT_FLOAT_EQ(c.cam->batteryHolder.front().Energy, 200);
    EXPECT_EQ(test::ObjectNamed(c.w.app(), "Battery"), nullptr);
    // The counter's text has a space in front of the number.
    EXPECT_EQ(c.cam->gui.batteryCounter->text(), " 1");
}

TEST(BatteryStart, GrantsItsBatteryAtTheStartUnlessTheStoredCountReplacesIt) {
    // For 0 the key is not written at all, and the granted battery makes 1. For 2 the result is 2,
    // not 3, because the stored count replaces the granted battery instead of adding to it.
    for (int stored : {0, 2}) {
        test::TestWorld w = test::CodeWorld();
        if (stored) Prefs::SetInt("BatteryCount", stored);
        // Made before the camcorder it gives its battery to, so the grant cannot count on finding
        // one at the moment it is added.
        w.Create("Grant").AddComponent<game::BatteryStart>();
        auto& cam = w.Create("Camcorder").AddComponent<game::CineCamera>();
        cam.gui.batteryIcon = &w.Create("Gauge").AddComponent<Image>();
        cam.gui.batteryCounter = &w.Create("Counter").AddComponent<Text>();
        cam.gui.timerText = &w.Create("Timer").AddComponent<Text>();
        cam.gui.recordButton = &w.Create("Record").AddComponent<Button>();
        w.Tick();
        EXPECT_EQ(cam.BatteryCount(), stored ? stored : 1) << stored;
        EXPECT_EQ(test::ObjectNamed(w.app(), "Grant"), nullptr);
    }
}

TEST(CameraPicap_1, TakingTheCamcorderShowsItsButtonAndBattery) {
    test::TestWorld w = test::CodeWorld();
    auto& p = w.Create("Picap").AddComponent<game::CameraPicap_1>();
    p.CameraPicap = &w.Create("CameraPicap");
    p.CameraBatt = &w.Create("CameraBatt");
    p.CameraPoisk = &w.Create("CameraPoisk");
    p.CameraCnopca = &w.Create("CameraCnopca");
    p.DoorWin = &w.Create("DoorWin");
    // These two start hidden and the other three shown, so each expectation below checks a real
    // change.
    p.CameraBatt->SetActive(false);
    p.CameraCnopca->SetActive(false);
    p.gameObject().SendMessage("Picap");
    EXPECT_FALSE(p.DoorWin->activeSelf());
    EXPECT_TRUE(p.CameraBatt->activeSelf());
    EXPECT_TRUE(p.CameraCnopca->activeSelf());
    EXPECT_FALSE(p.CameraPoisk->activeSelf());
    EXPECT_FALSE(p.CameraPicap->activeSelf());
}

TEST(CameraAvailability, OwnershipCarriedThroughPrefs) {
    // PicapCameraL7 stores the ownership, PRCam takes it away; CameraPreffs shows what is stored.
    struct Case {
        const char* what;
        bool pickUp, prCam, ready;
    } cases[] = {{"nothing stored", false, false, false},
                 {"picked up", true, false, true},
                 {"picked up, then a level without it", true, true, false}};
    // The steps run in the order a game would: store, take away, then show. Each step sees only
    // what the earlier ones left in the prefs.
    for (auto& k : cases) {
        test::TestWorld w = test::CodeWorld();
        if (k.pickUp) {
            auto& p = w.Create("L7").AddComponent<game::PicapCameraL7>();
            p.CameraPicapOFF = &w.Create("OFF");
            p.CameraPicapON = &w.Create("ON");
            p.CameraOBJ = &w.Create("OBJ");
            p.CameraPicapON->SetActive(false);
            p.Picap();
            EXPECT_FALSE(p.CameraPicapOFF->activeSelf());
            EXPECT_TRUE(p.CameraPicapON->activeSelf());
            EXPECT_FALSE(p.CameraOBJ->activeSelf());
        }
        if (k.prCam) {
            w.Create("PR").AddComponent<game::PRCam>();
            // PRCam does its work when its first frame runs, and that has to come after the
            // pick-up has stored the ownership.
            w.Tick();
        }
        // Made last, since it picks between its two objects by what is stored when it starts.
        auto& prefs = w.Create("Preffs").AddComponent<game::CameraPreffs>();
        prefs.CameraRedy = &w.Create("Redy");
        prefs.CameraNOT = &w.Create("NOT");
        w.Tick();
        EXPECT_EQ(prefs.CameraRedy->activeSelf(), k.ready) << k.what;
        // Exactly one of the two objects may be shown.
        EXPECT_EQ(prefs.CameraNOT->activeSelf(), !k.ready) << k.what;
    }
}

TEST(HorrorPulsePrefs, OnAndOffStoreTheFlag) {
    test::TestWorld w = test::CodeWorld();
    w.Create("On").AddComponent<game::ONHorrorP>();
    w.Tick();
    EXPECT_EQ(Prefs::GetInt("CameraHoror"), 1);
    w.Create("Off").AddComponent<game::OFFHorrorP>();
    w.Tick();
    EXPECT_EQ(Prefs::GetInt("CameraHoror"), 0);
    // Off is a stored 0, not a deleted key.
    EXPECT_TRUE(Prefs::HasKey("CameraHoror"));
}

TEST(StartLevelCamera, SwitchesThePlayersCamerasOff) {
    test::TestWorld w = test::CodeWorld();
    auto& s = w.Create("Start").AddComponent<game::StartLevelCamera>();
    s.PlayerCamera = &w.Create("C0").AddComponent<Camera>();
    s.PlayerCamera1 = &w.Create("C1").AddComponent<Camera>();
    s.PlayerCamera2 = &w.Create("C2").AddComponent<Camera>();
    // The cameras were made enabled; the component switches them off in this first frame without
    // being called.
    w.Tick();
    EXPECT_FALSE(s.PlayerCamera->enabled());
    EXPECT_FALSE(s.PlayerCamera1->enabled());
    EXPECT_FALSE(s.PlayerCamera2->enabled());
}

TEST(CameraMAx, DarkensAfterOneAndAHalfSecondsThenClearsTwoSecondsLater) {
    test::TestWorld w = test::CodeWorld();
    // The fade settings are static and outlive a test, so the direction is set to a known start.
    game::FadeInOut::fadeDir = -1;
    w.Create("Max").AddComponent<game::CameraMAx>();
    w.Tick();
    // Each wait stops three frames short of the deadline, and the five frames after it end two
    // frames past. The rounding of time to whole frames therefore cannot decide the outcome.
    w.RunFor(1.5 - 3 * kFrame);
    EXPECT_EQ(game::FadeInOut::fadeDir, -1);
    w.RunFor(5 * kFrame);
    EXPECT_EQ(game::FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.2f);
    // From 1.5 seconds plus two frames, this leads to 3.5 seconds minus three frames, just before
    // the fade turns back.
    w.RunFor(2 - 5 * kFrame);
    EXPECT_EQ(game::FadeInOut::fadeDir, 1);
    w.RunFor(5 * kFrame);
    EXPECT_EQ(game::FadeInOut::fadeDir, -1);
    EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.5f);
}
