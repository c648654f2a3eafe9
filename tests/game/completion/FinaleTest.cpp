/*
 * Plays the two closing sequences in a running Application and times their phases. Finale wires
 * TheENDLL11, which Picap sends through cinematics, slow motion, a crash object and a fade to the
 * "Dead2" scene; Ending wires TheEND, which begins when its object is switched on and finishes in
 * "MainMenu". Slow motion stretches game time, so the finale is measured on the unscaled clock and
 * the ending on the game clock. The time scale, the pitches of the sound sources and FadeInOut's
 * static fields are the shared state under watch.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "framework/effects/VideoTapeFilter.h"
#include "game/flow/TheEND.h"
#include "game/flow/TheENDLL11.h"
#include "support/Game.h"

using namespace engine;
using completiontest::kFrame;
using completiontest::LevelRun;
using game::FadeInOut;

namespace {

// The last level's finale with every link set. The player, the controls and the three sound
// sources outlive the scene switch, so what the finale did to them can be seen afterwards.
struct Finale {
    LevelRun run;
    game::TheENDLL11* end = nullptr;
    // Refs, because the finale destroys both objects and the test then checks that they have
    // become empty.
    Ref<GameObject> player, controls;
    AudioSource *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
    Camera* maxCamera = nullptr;

    Finale() {
        auto obj = [&](const char* name, bool active, bool persistent = false) {
            return &run.Create(name, "Untagged", active, persistent);
        };
        auto& host = run.Create("Finale");
        end = &host.AddComponent<game::TheENDLL11>();
        end->MaxSinema = obj("MaxSinema", false);
        end->AllesaSinema = obj("AllesaSinema", false);
        end->PlayerCamera = &obj("PlayerCamera", true)->AddComponent<Camera>();
        end->PlayerCamera1 = &obj("PlayerCamera1", true)->AddComponent<Camera>();
        end->PlayerCamera2 = &obj("PlayerCamera2", true)->AddComponent<Camera>();
        end->MaxCamera = obj("MaxCamera", true, true);
        // Kept apart from end, whose host is not persistent and goes with the level; after the
        // switch the camera can be reached only through this pointer.
        maxCamera = &end->MaxCamera->AddComponent<Camera>();
        end->DoorOPEN = obj("DoorOPEN", true);
        end->Freez = obj("Freez", false);
        // The chained assignment fills the component's link and the fixture's own Ref with the
        // same object.
        end->Player = player = &run.Create("Player", "Player", true, true);
        end->PlayerPanelroot = controls = &run.Create("Panelroot", "Panelroot", true, true);
        end->Spher = obj("Spher", true);
        end->AllesaCrash = obj("AllesaCrash", false);
        end->Saund1 = s1 = &obj("Saund1", true, true)->AddComponent<AudioSource>();
        end->Saund2 = s2 = &obj("Saund2", true, true)->AddComponent<AudioSource>();
        end->Saund3 = s3 = &obj("Saund3", true, true)->AddComponent<AudioSource>();
        end->Pause = obj("Pause", true);
        end->Pause->AddComponent<BoxCollider>();
    }
    // Require throws for an object that is gone, so after the scene switch this works only for the
    // persistent ones that were not destroyed.
    bool Shown(const char* name) { return run.Require(name).activeSelf(); }
    float scale() { return run.app().time().timeScale; }
    void ExpectPitches(float p) {
        EXPECT_FLOAT_EQ(s1->pitch, p);
        EXPECT_FLOAT_EQ(s2->pitch, p);
        EXPECT_FLOAT_EQ(s3->pitch, p);
    }
};

}  // namespace

TEST(TheENDLL11, PicapStartsTheCinematicsAndTakesThePlayersViewAway) {
    Finale f;
    f.end->gameObject().SendMessage("Picap");
    EXPECT_FALSE(f.Shown("Spher"));
    EXPECT_TRUE(f.Shown("Freez"));
    EXPECT_FALSE(f.Shown("DoorOPEN"));
    // Only the collider is switched off; the Pause object itself is not expected to be hidden.
    EXPECT_FALSE(f.end->Pause->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(f.end->PlayerCamera->enabled());
    EXPECT_FALSE(f.end->PlayerCamera1->enabled());
    EXPECT_FALSE(f.end->PlayerCamera2->enabled());
    EXPECT_TRUE(f.Shown("MaxSinema"));
    EXPECT_TRUE(f.Shown("AllesaSinema"));
    // Time still runs at full speed here, as the slow motion sets in about a second after Picap.
    EXPECT_FLOAT_EQ(f.scale(), 1);
}

TEST(TheENDLL11, SlowMotionLastsTenRealSecondsAndIsUndoneBeforeTheFinalScene) {
    Finale f;
    f.end->Picap();
    double picap = f.run.realTime();
    double slowFrom = -1, slowUntil = -1, darkFrom = -1;
    bool pitchesFollowed = true;
    // The phases add up to about 1 + 10 + 2 + 5.3 = 18.3 real seconds. The limit of 25 ends the
    // loop if the switch never comes, and the scene check after it then fails.
    while (f.run.scene() == "Level" && f.run.realTime() - picap < 25) {
        f.run.Tick();
        double t = f.run.realTime() - picap;
        bool slow = f.scale() < 1;
        // -1 stands for "not seen yet", so each of the three marks keeps the first frame in which
        // its condition held.
        if (slow && slowFrom < 0) slowFrom = t;
        if (!slow && slowFrom >= 0 && slowUntil < 0) {
            slowUntil = t;
            // The crash object must appear by the very frame in which slow motion ends; until then
            // the next check requires it to be hidden.
            EXPECT_TRUE(f.Shown("AllesaCrash"));
        }
        if (slowUntil < 0) {
            EXPECT_FALSE(f.Shown("AllesaCrash"));
        }
        // Gathered into one flag, so a mismatch in any frame is reported once after the loop and
        // not over and over.
        pitchesFollowed &= f.s1->pitch == static_cast<float>(f.scale()) &&
                           f.s2->pitch == static_cast<float>(f.scale()) &&
                           f.s3->pitch == static_cast<float>(f.scale());
        if (FadeInOut::fadeDir == 1 && darkFrom < 0) {
            darkFrom = t;
            EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.15f);
        }
        // Asked again after the tick, because the frame that switches scene has already destroyed
        // the player and turned the camera off.
        if (f.run.scene() == "Level") {
            EXPECT_TRUE(f.player && f.maxCamera->enabled());
        }
    }
    ASSERT_EQ(f.run.scene(), "Dead2");
    EXPECT_NEAR(slowFrom, 1, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(game::TheENDLL11::kSlowMotion, 0.3f);
    // Three seconds of game time at 0.3.
    EXPECT_NEAR(slowUntil - slowFrom, 10, 2 * kFrame);
    EXPECT_TRUE(pitchesFollowed) << "the three pitches follow the time scale";
    EXPECT_NEAR(darkFrom - slowUntil, 2, 2 * kFrame);
    // The loop ended with the frame that changed the scene, so realTime still reads the moment of
    // the switch.
    EXPECT_NEAR(f.run.realTime() - darkFrom, 5.3, 2 * kFrame);
    // Undone before the switch.
    EXPECT_FLOAT_EQ(f.scale(), 1);
    f.ExpectPitches(1);
    EXPECT_FALSE(f.maxCamera->enabled());
    EXPECT_FALSE(f.player);
    EXPECT_FALSE(f.controls);
    EXPECT_LT(f.run.TraceIndex("object-destroyed", "Player"),
              f.run.TraceIndex("object-destroyed", "Panelroot"));
}

TEST(TheENDLL11, SwitchingTheFinaleOffInSlowMotionRestoresTimeAndPitch) {
    Finale f;
    f.end->Picap();
    // Slow motion spans 1 to 4 s of game time, or 1 to 11 s of real time, so three seconds land
    // inside it on either clock.
    f.run.RunFor(3);
    ASSERT_FLOAT_EQ(f.scale(), 0.3f);
    f.ExpectPitches(0.3f);
    f.end->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(f.scale(), 1);
    f.ExpectPitches(1);
    // Longer than what was left of the sequence, so staying in "Level" shows that it was stopped
    // and not merely delayed.
    f.run.RunFor(20);
    EXPECT_EQ(f.run.scene(), "Level");
}

TEST(TheENDLL11, DisablingOnlyTheComponentLetsTheFinaleRunOn) {
    Finale f;
    f.end->Picap();
    f.run.RunFor(3);
    // Unlike switching off the whole object, this neither stops the running sequence nor restores
    // the time scale; the sequence itself does that at its end.
    f.end->SetEnabled(false);
    EXPECT_FLOAT_EQ(f.scale(), 0.3f);
    f.run.RunFor(17);
    EXPECT_EQ(f.run.scene(), "Dead2");
    EXPECT_FLOAT_EQ(f.scale(), 1);
}

namespace {
struct Ending {
    LevelRun run;
    game::TheEND* end = nullptr;
    AudioSource* sound = nullptr;
    framework::VideoTapeFilter* filter = nullptr;  // the VHS filter on the player's camera

    Ending() {
        auto& cam = run.Create("PlayerCamera");
        cam.AddComponent<Camera>();
        filter = &cam.AddComponent<framework::VideoTapeFilter>();
        filter->SetEnabled(false);
        sound = &run.Create("Sound").AddComponent<AudioSource>();
        // Off until the test activates it, which lets a test choose the moment from which the
        // delays count.
        auto& host = run.Create("End", "Untagged", false);
        end = &host.AddComponent<game::TheEND>();
        end->LoadLevel = "MainMenu";
        end->touchSound1 = run.app().Get<engine::AssetDatabase>().Find<AudioClip>("touch");
        end->Sound = sound;
        end->PlayerCamera = filter;
    }
    int TouchSounds() {
        int n = 0;
        // Counts by clip name in the trace, which still works after the level and its sound source
        // are gone.
        for (auto& e : run.app().trace().OfKind("sound-played")) n += e.detail == "touch";
        return n;
    }
};
}  // namespace

TEST(TheEND, SoundAndTapeLookAfterSixSecondsThenDarkensAndLoads) {
    Ending e;
    ASSERT_NE(e.end->touchSound1.get(), nullptr);
    e.end->gameObject().SetActive(true);
    e.run.Tick();
    double begin = e.run.time();
    e.run.RunFor(6 - 2 * kFrame);
    EXPECT_EQ(e.TouchSounds(), 0);
    EXPECT_FALSE(e.filter->enabled());
    // Moves from two frames before the six-second mark to one frame after it, so the sound and the
    // filter must come on in between.
    e.run.RunFor(3 * kFrame);
    EXPECT_EQ(e.TouchSounds(), 1);
    EXPECT_EQ(e.sound->oneShotsPlaying(), 1);
    EXPECT_TRUE(e.filter->enabled());
    EXPECT_EQ(FadeInOut::fadeDir, -1);
    e.run.RunFor(2);
    EXPECT_EQ(FadeInOut::fadeDir, 1);
    EXPECT_FLOAT_EQ(FadeInOut::fadeSpeed, 0.5f);
    EXPECT_EQ(e.run.scene(), "Level");
    // Brings the clock to about 6.017 + 2 + 2.2 = 10.217 s, which leaves some 13 frames beyond the
    // ten seconds for the load to finish.
    e.run.RunFor(2.2);
    ASSERT_EQ(e.run.scene(), "MainMenu");
    // Loaded asynchronously: a few frames after the ten seconds.
    double at = e.run.LoadedAt("MainMenu") - begin;
    // The lower bound rules out a load that is complete as soon as the ten seconds are up; the
    // upper one allows it fewer than five frames.
    EXPECT_GT(at, 10 + kFrame);
    EXPECT_LT(at, 10 + 5 * kFrame);
    EXPECT_EQ(e.TouchSounds(), 1);
}
