// Flickering lights, the switched lamp, lamps that go out on cue, the picture swap and the sparks'
// timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/effects/Lights.h"
#include "game/effects/Sparks.h"
#include "support/Game.h"

using namespace engine;

namespace {

// The light's phases as the frames saw them: whether it was on and for how many frames.
struct Phase {
    bool on;
    int frames;
    float intensity;
};

struct FlickerCase {
    const char* name;
    bool withModels;
    float minSpeed, maxSpeed;
    int minFrames, maxFrames;  // a phase's length in frames of 1/60 s
};

TEST(Flicker, PhasesFollowTheirTimingsAndOnPhasesStayWithinTheirBrightness) {
    const std::vector<FlickerCase> cases = {
        {"Lamp, defaults", false, 0.01f, 0.1f, 1, 7},
        {"Lamp, fixed rate", false, 0.1f, 0.1f, 6, 7},
        {"LightFlicker, defaults", true, 0.01f, 0.1f, 1, 7},
        {"LightFlicker, slow", true, 0.25f, 0.5f, 15, 31},
    };
    for (const FlickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w = test::CodeWorld();
        // A fixed seed gives each case the same random sequence on every run, so a failure can be
        // repeated.
        Random::InitState(7);
        GameObject& host = w.Create("Light");
        Light& light = host.AddComponent<Light>();
        GameObject& lit = w.Create("Lit");
        GameObject& dark = w.Create("Dark");
        game::FlickerLight<false>* lamp = nullptr;
        game::LightFlicker* flicker = nullptr;
        if (c.withModels) {
            flicker = &host.AddComponent<game::LightFlicker>();
            flicker->Lamp = &lit;
            flicker->LampOFF = &dark;
        } else {
            lamp = &host.AddComponent<game::Lamp>();
        }
        // Generic because the two components are reached through different pointer types; exactly
        // one of the pointers is set in each case. The values go in before the first frame runs.
        auto set = [&](auto& m) {
            m.minFlickerSpeed = c.minSpeed;
            m.maxFlickerSpeed = c.maxSpeed;
            m.minLightIntensity = 0.3f;
            m.maxLightIntensity = 0.8f;
        };
        if (lamp) set(*lamp);
        if (flicker) set(*flicker);
        std::vector<Phase> phases;
        for (int f = 0; f < 600; ++f) {
            w.Tick();
            bool on = light.enabled();
            if (c.withModels) {
                // The lit and the dark model must swap in the same frame as the light, so exactly
                // one of them shows at any time.
                ASSERT_EQ(lit.activeSelf(), on) << "frame " << f;
                ASSERT_EQ(dark.activeSelf(), !on) << "frame " << f;
            }
            // A change of state opens a new phase with zero frames, and the increment below counts
            // the current frame into it. Its intensity is the one seen in that first frame.
            if (phases.empty() || phases.back().on != on)
                phases.push_back({on, 0, light.intensity});
            ++phases.back().frames;
            if (on) {
                // Exact equality is meant: the brightness is chosen once for a phase and then left
                // alone. Off phases aren't held to this.
                ASSERT_EQ(light.intensity, phases.back().intensity) << "one brightness a phase";
            }
        }
        // Even the slowest case, with at most 31 frames a phase, yields about 19 phases in 600
        // frames. It also guarantees inner phases for the loop below.
        ASSERT_GT(phases.size(), 10u);
        std::set<float> brightness;
        // The first and the last phase may be cut by the window.
        for (size_t i = 1; i + 1 < phases.size(); ++i) {
            EXPECT_GE(phases[i].frames, c.minFrames) << "phase " << i;
            EXPECT_LE(phases[i].frames, c.maxFrames) << "phase " << i;
            if (phases[i].on) {
                EXPECT_GE(phases[i].intensity, 0.3f);
                EXPECT_LE(phases[i].intensity, 0.8f);
                brightness.insert(phases[i].intensity);
            }
            EXPECT_NE(phases[i].on, phases[i + 1].on);
        }
        // More than three different values rules out a light that returns to one fixed brightness.
        EXPECT_GT(brightness.size(), 3u) << "each on phase has its own brightness";
    }
}

TEST(Flicker, StopsForGoodWhenItsObjectIsSwitchedOff) {
    test::TestWorld w = test::CodeWorld();
    GameObject& host = w.Create("Light");
    Light& light = host.AddComponent<Light>();
    host.AddComponent<game::Lamp>();
    w.Tick(30);
    // Switching the object off ends the flicker, and switching it on again doesn't start a new
    // one.
    host.SetActive(false);
    w.Tick();
    host.SetActive(true);
    // Taken after the object is back on, because the light may have stopped in either state. By
    // default a phase lasts at most 7 frames, so a running flicker would change several times in
    // the 60 below.
    bool was = light.enabled();
    float intensity = light.intensity;
    w.Tick(60);
    EXPECT_EQ(light.enabled(), was);
    EXPECT_EQ(light.intensity, intensity);
}

// The world comes first because every reference after it is created from it. The lamp begins
// unlit: LampOFF is shown and LampON hidden.
struct LampRig {
    test::TestWorld w = test::CodeWorld();
    AudioClip open, close;
    GameObject& root = w.Create("LampRoot");
    GameObject& use = w.Create("Use");
    GameObject& off = w.Create("LampOFF");
    GameObject& on = w.Create("LampON");
    game::LampaConfig& lamp = w.Create("Lamp").AddComponent<game::LampaConfig>();
    AudioSource& audio = root.AddComponent<AudioSource>();
    Collider& collider = use.AddComponent<BoxCollider>();

    LampRig() {
        open.name = "open";
        open.length = 1;
        close.name = "close";
        close.length = 1;
        audio.playOnAwake = false;
        on.SetActive(false);
        lamp.LampRoot = &root;
        lamp.LampOFFpicap = &use;
        lamp.openSound = &open;
        lamp.closeSound = &close;
        // Different volumes, so the check on volume tells which of the two sounds was chosen.
        lamp.openvolum = 0.7f;
        lamp.closevolum = 0.4f;
        lamp.LampOFF = &off;
        lamp.LampON = &on;
        // One frame lets the components start before the first use.
        w.Tick();
    }
};

TEST(LampaConfig, EachUseFlipsTheLampAtOnceAndTheFlagAndUseVolume300msLater) {
    LampRig r;
    struct Step {
        const char* name;
        bool lightsUp;
        AudioClip* sound;
        float volume;
    };
    // The third step repeats the first, which proves that a full on and off cycle returns the lamp
    // to its initial state.
    const Step steps[] = {{"switch on", true, &r.open, 0.7f},
                          {"switch off", false, &r.close, 0.4f},
                          {"on again", true, &r.open, 0.7f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // lampclose tells what the next use will do: true while the lamp is dark and a use would
        // light it.
        EXPECT_EQ(r.lamp.lampclose, s.lightsUp);
        r.lamp.Picap();
        // Checked without running a frame, so models, collider and sound all have to change inside
        // Picap() itself.
        EXPECT_EQ(r.on.activeSelf(), s.lightsUp);
        EXPECT_EQ(r.off.activeSelf(), !s.lightsUp);
        EXPECT_FALSE(r.collider.enabled());
        EXPECT_EQ(r.audio.clip.get(), s.sound);
        EXPECT_FLOAT_EQ(r.audio.volume, s.volume);
        EXPECT_TRUE(r.audio.isPlaying());
        // 0.25 and then 0.35 seconds after the use, either side of the 300 ms wait. By the end of
        // the step the lamp is ready for the next one.
        r.w.RunFor(0.25);
        EXPECT_EQ(r.lamp.lampclose, s.lightsUp) << "the flag waits";
        EXPECT_FALSE(r.collider.enabled()) << "a second use finds the volume off";
        r.w.RunFor(0.1);
        EXPECT_EQ(r.lamp.lampclose, !s.lightsUp);
        EXPECT_TRUE(r.collider.enabled());
    }
}

TEST(LampL5, TheLampsGoOutOneAfterTheOther) {
    test::TestWorld w = test::CodeWorld();
    auto& m = w.Create("Lamps").AddComponent<game::LampL5>();
    // Kept in pairs, lit then dark, so indexes 0 and 1 are the first lamp and 2 and 3 the second.
    GameObject* o[4] = {&w.Create("L1ON"), &w.Create("L1OFF"), &w.Create("L2ON"),
                        &w.Create("L2OFF")};
    o[1]->SetActive(false);
    o[3]->SetActive(false);
    m.L1ON = o[0];
    m.L1OFF = o[1];
    m.L2ON = o[2];
    m.L2OFF = o[3];
    struct At {
        double t;
        bool firstOut, secondOut;
    };
    double now = 0;
    // Pairs of times around 0.5 and 2.0 seconds. The rows at 0.55 and 1.95 also show that the
    // second lamp stays lit all the while the first is out.
    for (At a : {At{0.45, false, false}, At{0.55, true, false}, At{1.95, true, false},
                 At{2.05, true, true}}) {
        w.RunFor(a.t - now);
        now = a.t;
        SCOPED_TRACE(a.t);
        EXPECT_EQ(o[0]->activeSelf(), !a.firstOut);
        EXPECT_EQ(o[1]->activeSelf(), a.firstOut);
        EXPECT_EQ(o[2]->activeSelf(), !a.secondOut);
        EXPECT_EQ(o[3]->activeSelf(), a.secondOut);
    }
}

TEST(KartiniONOFL5, UseSwapsThePictureAndRemovesTheUseVolume) {
    test::TestWorld w = test::CodeWorld();
    auto& m = w.Create("Picture").AddComponent<game::KartiniONOFL5>();
    m.CartinaOFF = &w.Create("Off");
    m.CartinaON = &w.Create("On");
    m.Picap1 = &w.Create("Use");
    // The second picture starts hidden, so its appearance can only come from the use.
    m.CartinaON->SetActive(false);
    w.Tick();
    m.Picap();
    EXPECT_FALSE(m.CartinaOFF->activeSelf());
    EXPECT_TRUE(m.CartinaON->activeSelf());
    EXPECT_FALSE(m.Picap1->activeSelf());
}

// Sparks03, Sparks04 and SparksFalse: one action `Vrema` seconds after the start.
struct DelayedCase {
    const char* name;
    // Puts the objects into the state opposite to the expected result and sets Vrema, before any
    // frame runs; done then reports whether the action has taken place.
    std::function<void(GameObject& host, GameObject& obj, float vrema)> add;
    std::function<bool(GameObject& host, GameObject& obj)> done;
};

TEST(Sparks, EachTimerActsOnceAfterItsWait) {
    const std::vector<DelayedCase> cases = {
        {"Sparks03",
         [](GameObject& h, GameObject&, float v) {
             h.AddComponent<ParticleSystem>();
             h.AddComponent<game::Sparks03>().Vrema = v;
         },
         [](GameObject& h, GameObject&) {
             return !h.GetComponent<ParticleSystem>()->emission.enabled;
         }},
        {"Sparks04",
         [](GameObject& h, GameObject& o, float v) {
             o.SetActive(false);
             auto& m = h.AddComponent<game::Sparks04>();
             m.Vrema = v;
             m.OBJ = &o;
         },
         [](GameObject&, GameObject& o) { return o.activeSelf(); }},
        {"SparksFalse",
         [](GameObject& h, GameObject& o, float v) {
             auto& m = h.AddComponent<game::SparksFalse>();
             m.Vrema = v;
             m.OBJ = &o;
         },
         [](GameObject&, GameObject& o) { return !o.activeSelf(); }},
    };
    for (const DelayedCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w = test::CodeWorld();
        GameObject& host = w.Create("Sparks");
        GameObject& obj = w.Create("OBJ");
        c.add(host, obj, 1.5f);
        // 1.45 and then 1.55 seconds, either side of the 1.5 second wait given to each timer.
        w.RunFor(1.45);
        EXPECT_FALSE(c.done(host, obj));
        w.RunFor(0.1);
        EXPECT_TRUE(c.done(host, obj));
    }
}

// The missing particle system must be passed over quietly: after the timer has run out the log is
// still empty, with neither an error nor a warning.
TEST(Sparks, Sparks03WithoutParticlesDoesNothing) {
    test::TestWorld w = test::CodeWorld();
    w.Create("Sparks").AddComponent<game::Sparks03>().Vrema = 0.1f;
    w.RunFor(0.5);
    EXPECT_EQ(w.log().entries().size(), 0u) << test::LogText(w.log());
}

// Vrema1 is the wait before OBJTrue is shown, Vrema the wait before OBJFalse goes. With destroys
// set, OBJFalse has to leave the world; otherwise it is only switched off.
template <class T>
void PairRuns(const char* name, float vrema, float vrema1, bool destroys) {
    SCOPED_TRACE(std::string(name) + " Vrema " + std::to_string(vrema));
    test::TestWorld w = test::CodeWorld();
    auto& m = w.Create("Sparks").AddComponent<T>();
    GameObject& t = w.Create("True");
    GameObject& f = w.Create("False");
    t.SetActive(false);
    m.Vrema = vrema;
    m.Vrema1 = vrema1;
    m.OBJTrue = &t;
    m.OBJFalse = &f;
    auto falseDone = [&] {
        // Looked up by name on each call, because f may refer to an object already destroyed. In
        // that mode f itself is never read.
        GameObject* g = w.world().Find("False");
        return destroys ? g == nullptr : !f.activeSelf();
    };
    double now = 0;
    std::vector<double> times = {vrema1 - 0.05, vrema1 + 0.05, vrema - 0.05, vrema + 0.05};
    // RunFor takes the step from the previous time, so the times must ascend whichever timer is
    // shorter. Waits of 2 and 1 give 0.95, 1.05, 1.95 and 2.05.
    std::sort(times.begin(), times.end());
    for (double at : times) {
        w.RunFor(at - now);
        now = at;
        EXPECT_EQ(t.activeSelf(), at > vrema1) << at;
        EXPECT_EQ(falseDone(), at > vrema) << at;
    }
}

// Each type runs with either timer as the shorter one, which would expose a timer that waits for
// the other to finish.
TEST(Sparks, PairsRunTheirTwoTimersIndependently) {
    PairRuns<game::Sparks05>("Sparks05", 2, 1, false);
    PairRuns<game::Sparks05>("Sparks05", 1, 2, false);
    PairRuns<game::Sparks06Des>("Sparks06Des", 2, 1, true);
    PairRuns<game::Sparks06Des>("Sparks06Des", 1, 2, true);
}

TEST(Sparks, Sparks01AgesOnlyWhileEnabledAndGoesAfterItsLifetime) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        test::TestWorld w = test::CodeWorld();
        auto& m = w.Create("Sparks").AddComponent<game::Sparks01>();
        if (pause) {
            // Three seconds disabled must not count. If they did, the sparks would be gone well
            // before the check at five seconds that follows.
            m.SetEnabled(false);
            w.RunFor(3);
            EXPECT_FLOAT_EQ(m.RespawnTime, 0);
            m.SetEnabled(true);
        }
        w.RunFor(5.0);
        EXPECT_TRUE(w.world().Find("Sparks"));
        // Read while the object still stands; after the next 0.2 seconds it is destroyed and m
        // must no longer be used.
        EXPECT_GT(m.RespawnTime, 4.9f);
        w.RunFor(0.2);
        EXPECT_FALSE(w.world().Find("Sparks"));
    }
}

}  // namespace
