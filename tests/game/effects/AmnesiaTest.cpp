// The daze on the player's camera, the opening blink, the scripted run, the blinking light and
// the distortion keyword bracketed by its camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "framework/camera/FirstPersonCamera.h"
#include "game/effects/Amnesia.h"
#include "game/flow/shared/FadeInOut.h"
#include "support/Game.h"

using namespace engine;
using framework::FirstPersonCamera;

namespace {

// The members initialise in declaration order, so the world must stay first: each reference below
// it is bound to something created in that world.
struct CameraRig {
    test::TestWorld w = test::CodeWorld();
    GameObject& cameraObj = w.Create("PlayerCamera");
    FirstPersonCamera& camera = cameraObj.AddComponent<FirstPersonCamera>();
    GameObject& run = w.Create("PlayerRun");
};

// Runs to `t` seconds since the rig was made.
struct Clock {
    test::TestWorld& w;
    double now = 0;
    // Runs only the difference from the previous call, so times must come in ascending order:
    // To(0.45) followed by To(0.55) runs 0.1 seconds the second time.
    void To(double t) {
        w.RunFor(t - now);
        now = t;
    }
};

TEST(CameraEffectL3, DazedStronglyHalfASecondInThenFaintWhenTheDazePasses) {
    CameraRig r;
    auto& m = r.w.Create("Effect").AddComponent<game::CameraEffectL3>();
    m.PlayerCamera = &r.cameraObj;
    m.PlayerRun = &r.run;
    struct At {
        double t;
        const char* call;  // made at t, before checking
        float shake, bob;
        bool runShown;
    };
    // The clock reaches t first, then the call is made, then the values are checked. The rows at
    // 1.0 and 2.1 therefore also show that a call changes nothing at once. Times sit 0.05 seconds
    // or more either side of a change: the opening daze falls between 0.45 and 0.55, and the OFF
    // made at 1.0 has taken effect by 2.05.
    const At steps[] = {
        {0.45, nullptr, 0.1f, 100, true},    // the framework's calm defaults
        {0.55, nullptr, 1.81f, 400, false},  // dazed, run control hidden
        {1.0, "OFF", 1.81f, 400, false},     // the OFF waits a second
        {2.05, nullptr, 0.1f, 100, true},    // clear, run control back
        {2.1, "ON", 0.1f, 100, true},
        {2.65, nullptr, 1.81f, 400, true},  // dazed again, the control stays
    };
    Clock clock{r.w};
    for (const At& s : steps) {
        clock.To(s.t);
        // A null call marks a row that only checks; a string other than "ON" counts as OFF.
        if (s.call) (std::string(s.call) == "ON") ? m.AmnesiaON() : m.AmnesiaOFF();
        SCOPED_TRACE(s.t);
        EXPECT_FLOAT_EQ(r.camera.shakeSpeed, s.shake);
        EXPECT_FLOAT_EQ(r.camera.headBobMaxInputVelocity, s.bob);
        EXPECT_EQ(r.run.activeSelf(), s.runShown);
    }
}

// The two calls wait for different times and neither cancels the other. The OFF made at 1.0 lands
// near 2.0, the ON made at 1.2 lands near 1.7, so the checks at 1.8 and 2.1 fall on either side of
// the OFF.
TEST(CameraEffectL3, AnOffStartedJustBeforeAnOnEndsLastAndDecides) {
    CameraRig r;
    auto& m = r.w.Create("Effect").AddComponent<game::CameraEffectL3>();
    m.PlayerCamera = &r.cameraObj;
    m.PlayerRun = &r.run;
    // Long enough for the opening daze to have set in, so the shake is already 1.81 when the OFF
    // is called.
    r.w.RunFor(1);
    m.AmnesiaOFF();
    r.w.RunFor(0.2);
    m.AmnesiaON();
    r.w.RunFor(0.6);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 1.81f) << "the ON has ended, the OFF not yet";
    r.w.RunFor(0.3);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 0.1f);
    EXPECT_TRUE(r.run.activeSelf());
}

TEST(EffectAmnesiya, SwaysFasterWithItsSoundAndLeavesTheHeadBob) {
    CameraRig r;
    AudioClip begins, passes;
    begins.name = "begins";
    // Both clips outlast the waits below, so one started shortly before a check is still playing
    // when it is checked.
    begins.length = 3;
    passes.name = "passes";
    passes.length = 3;
    auto& m = r.w.Create("Effect").AddComponent<game::EffectAmnesiya>();
    auto& sound = m.gameObject().AddComponent<AudioSource>();
    // With this off, a playing source can only be the effect's doing.
    sound.playOnAwake = false;
    m.PlayerCamera = &r.cameraObj;
    m.SaundEffect = &sound;
    m.Zvuk = &passes;
    m.Zvuk2 = &begins;
    // Neither 100 nor 400, the two values CameraEffectL3 leaves here, so the last check would
    // notice a write of either.
    r.camera.headBobMaxInputVelocity = 250;
    r.w.RunFor(2);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 0.1f) << "nothing until the scene calls it";
    m.AmnesiaON();
    r.w.RunFor(0.45);
    EXPECT_FALSE(sound.isPlaying());
    r.w.RunFor(0.1);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 0.45f);
    EXPECT_EQ(sound.clip.get(), &begins);
    EXPECT_TRUE(sound.isPlaying());
    m.AmnesiaOFF();
    // Together with the next 0.1 this brackets the one-second wait of the OFF: still swaying at
    // 0.95, calm at 1.05 with the other clip playing.
    r.w.RunFor(0.95);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 0.45f);
    r.w.RunFor(0.1);
    EXPECT_FLOAT_EQ(r.camera.shakeSpeed, 0.1f);
    EXPECT_EQ(sound.clip.get(), &passes);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FLOAT_EQ(r.camera.headBobMaxInputVelocity, 250);
}

TEST(AmnesiaESY, BlinksTheFadeWhateverItDidBefore) {
    // Direction and speed are static and outlive each world, so both possible leftovers are tried.
    // The speed of 3 differs from 0.9 and 0.5, which shows that the blink writes its own.
    for (int before : {1, -1}) {
        SCOPED_TRACE(before);
        test::TestWorld w = test::CodeWorld();
        w.Tick();
        game::FadeInOut::fadeDir = before;
        game::FadeInOut::fadeSpeed = 3;
        w.Create("Blink").AddComponent<game::AmnesiaESY>();
        w.Tick();
        EXPECT_EQ(game::FadeInOut::fadeDir, 1);
        EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.9f);
        // With the tick above, about 0.97 seconds have passed since the blink was added; the next
        // 0.1 carries it past one second, where the fade turns back.
        w.RunFor(0.95);
        EXPECT_EQ(game::FadeInOut::fadeDir, 1);
        w.RunFor(0.1);
        EXPECT_EQ(game::FadeInOut::fadeDir, -1);
        EXPECT_FLOAT_EQ(game::FadeInOut::fadeSpeed, 0.5f);
    }
}

TEST(CameraStopEffect, SevenSecondsInTheSoundsSwapAndTheChildRuns) {
    test::TestWorld w = test::CodeWorld();
    // The clip lives on the heap and owner frees it when the test ends; runClip is only a
    // reference to it.
    AnimationClip& runClip = *new AnimationClip();
    std::unique_ptr<AnimationClip> owner(&runClip);
    runClip.name = "RebenokRun";
    runClip.length = 2;
    auto& m = w.Create("Event").AddComponent<game::CameraStopEffect>();
    GameObject& child = w.Create("Rebenok");
    Animation& anim = child.AddComponent<Animation>();
    m.RebonokAnimationRoot = &child;
    m.RebenokRun = &runClip;
    m.Saund = &w.Create("Saund");
    m.SV = &w.Create("SV");
    m.Saund2 = &w.Create("Saund2");
    // Both start hidden, so finding them shown later proves that the event switched them on.
    m.SV->SetActive(false);
    m.Saund2->SetActive(false);
    // Stops just short of seven seconds; the 0.1 that follows crosses it, and the sounds, SV and
    // the animation must all change within that window.
    w.RunFor(6.95);
    EXPECT_TRUE(m.Saund->activeSelf());
    EXPECT_FALSE(m.Saund2->activeSelf());
    EXPECT_FALSE(anim.isPlaying());
    w.RunFor(0.1);
    EXPECT_FALSE(m.Saund->activeSelf());
    EXPECT_TRUE(m.Saund2->activeSelf());
    EXPECT_TRUE(m.SV->activeSelf());
    EXPECT_EQ(anim.clip.get(), &runClip);
    EXPECT_TRUE(anim.isPlaying());
}

struct BlinkCase {
    const char* name;
    Color own, distort;
    // False when both colours are equal, since a flip between them can't be seen.
    bool changes;
};

TEST(DistortedLight, FlipsBetweenItsOwnAndTheDistortionColour) {
    const std::vector<BlinkCase> cases = {
        {"red distortion", Color(0.2f, 0.4f, 0.6f, 1), Color(1, 0, 0, 1), true},
        {"distortion equal to its own colour", Color(0.2f, 0.4f, 0.6f, 1),
         Color(0.2f, 0.4f, 0.6f, 1), false},
    };
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w = test::CodeWorld();
        GameObject& host = w.Create("Light");
        Light& light = host.AddComponent<Light>();
        light.color = c.own;
        auto& m = host.AddComponent<game::distortedLight>();
        m.distortColor = c.distort;
        m.blinkFrequency = 0.5f;
        std::vector<int> flips;
        Color seen = c.own;
        // 300 frames are five seconds. The colour is read after every frame, so a flip is dated to
        // the frame it appeared in.
        for (int f = 1; f <= 300; ++f) {
            w.Tick();
            // Compared exactly: the light may never show a blend of the two colours.
            ASSERT_TRUE(light.color == c.own || light.color == c.distort);
            if (!(light.color == seen)) flips.push_back(f);
            seen = light.color;
        }
        EXPECT_EQ(m.baseColor, c.own);
        if (!c.changes) {
            EXPECT_TRUE(flips.empty());
            continue;
        }
        // Ends the test if flips are missing, so flips[0] below exists. Gaps of at most 31 frames
        // would give about nine in this window.
        ASSERT_GT(flips.size(), 5u);
        EXPECT_NEAR(flips[0], 30, 1) << "the first flip after a full blinkFrequency";
        // Later waits vary between half and the whole of blinkFrequency: 0.25 to 0.5 seconds is 15
        // to 30 frames, with one frame of slack at each end.
        for (size_t i = 1; i < flips.size(); ++i) {
            EXPECT_GE(flips[i] - flips[i - 1], 14) << i;
            EXPECT_LE(flips[i] - flips[i - 1], 31) << i;
        }
    }
}

TEST(DistortKeywordToggle, TheKeywordIsOnOnlyWhileItsCameraRenders) {
    test::TestWorld w = test::CodeWorld();
    GameObject& plain = w.Create("Main");
    Camera& main = plain.AddComponent<Camera>();
    main.depth = 0;
    GameObject& undistorted = w.Create("Undistorted");
    Camera& second = undistorted.AddComponent<Camera>();
    second.depth = 1;
    // Only the middle camera by depth carries the toggle, so a keyword set too early or cleared
    // too late would show up in the view before or after it.
    undistorted.AddComponent<game::DistortKeywordToggle>();
    GameObject& last = w.Create("Overlay");
    last.AddComponent<Camera>().depth = 2;
    w.Tick(3);
    EXPECT_FALSE(Shader::IsKeywordEnabled("DISTORT_OFF")) << "off between frames";
    // The cast holds only because the test world renders through the null device, which records
    // the views of its last frame.
    auto& views = static_cast<NullRenderDevice&>(w.app().Get<RenderDevice>()).lastFrame;
    ASSERT_EQ(views.size(), 3u);
    // Looks in the keywords recorded with the view, since the global state read above is already
    // off again once the frame is over.
    auto has = [](const NullRenderDevice::View& v) {
        for (auto& k : v.keywords)
            if (k == "DISTORT_OFF") return true;
        return false;
    };
    EXPECT_FALSE(has(views[0])) << views[0].camera;
    EXPECT_TRUE(has(views[1])) << views[1].camera;
    EXPECT_FALSE(has(views[2])) << views[2].camera << ": the next camera renders distorted again";
}

}  // namespace
