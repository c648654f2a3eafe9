// Particle counts rise with emission and fall as particles age out, with game time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/World.h"

using namespace engine;

namespace {

// Steps of a case run one after another on the same system, so times add up and a step starts from
// the state the one before it left.
struct Step {
    std::function<void(ParticleSystem&)> act;  // done before the time passes
    // With 0 no frame is run, and the check sees the immediate effect of act.
    double seconds;
    int expected;       // particle count afterwards, within one particle
    const char* state;  // "playing", "paused" or "stopped"
};
struct Case {
    const char* name;
    // Runs after the component has been added and has begun to play, so the system must take up
    // changed settings while running.
    std::function<void(ParticleSystem&)> setUp;
    std::vector<Step> steps;
};

// The "?" matches no expected state, so a system that reports none of the three fails the
// comparison instead of passing unnoticed.
const char* StateOf(const ParticleSystem& p) {
    if (p.isPlaying()) return "playing";
    if (p.isPaused()) return "paused";
    return p.isStopped() ? "stopped" : "?";
}

auto Nothing = [](ParticleSystem&) {};

TEST(ParticleSystem, CountsFollowEmissionLifetimeAndTheControls) {
    std::vector<Case> cases = {
        {"rises with the rate, then steadies at rate x lifetime",
         [](ParticleSystem& p) {
             // At 10 per second, 0.5 s gives 5 particles and 1 s gives 10. From then on one dies
             // for each one born: rate 10 x lifetime 1 = 10.
             p.emission.rateOverTime = 10;
             p.startLifetime = 1;
         },
         {{Nothing, 0.5, 5, "playing"},
          {Nothing, 0.5, 10, "playing"},
          {Nothing, 2, 10, "playing"}}},
        {"stop lets particles live out; nothing new is emitted",
         [](ParticleSystem& p) {
             // Ten particles exist at 0.5 s, the oldest 0.5 s old. At 0.75 s none has reached its
             // lifetime of 1 s; at 1.25 s those born before 0.25 s are gone, leaving 5; at 1.55 s
             // the last have died.
             p.emission.rateOverTime = 20;
             p.startLifetime = 1;
         },
         {{Nothing, 0.5, 10, "playing"},
          {[](ParticleSystem& p) { p.Stop(); }, 0.25, 10, "stopped"},
          {Nothing, 0.5, 5, "stopped"},
          {Nothing, 0.3, 0, "stopped"}}},
        {"clear empties at once and emission goes on",
         [](ParticleSystem& p) {
             // The lifetime of 2 s exceeds the 1 s the case runs, so nothing ages out. The drop to
             // 0 is due to Clear, and the 10 that follow are new.
             p.emission.rateOverTime = 20;
             p.startLifetime = 2;
         },
         {{Nothing, 0.5, 10, "playing"},
          {[](ParticleSystem& p) { p.Clear(); }, 0, 0, "playing"},
          {Nothing, 0.5, 10, "playing"}}},
        {"emission off: Emit puts out a burst that ages out",
         [](ParticleSystem& p) {
             // Emit works with emission switched off. The 7 particles are 0.25 s old at the first
             // check and 0.75 s at the second, past their 0.5 s. The system goes on playing while
             // empty.
             p.emission.enabled = false;
             p.startLifetime = 0.5f;
         },
         {{Nothing, 0.5, 0, "playing"},
          {[](ParticleSystem& p) { p.Emit(7); }, 0.25, 7, "playing"},
          {Nothing, 0.5, 0, "playing"}}},
        {"switching emission off mid-play: the rest live out",
         [](ParticleSystem& p) {
             // Six particles are out after 0.6 s. The following 1.1 s is longer than the lifetime
             // of 1 s, so even the youngest is gone.
             p.emission.rateOverTime = 10;
             p.startLifetime = 1;
         },
         {{Nothing, 0.6, 6, "playing"},
          {[](ParticleSystem& p) { p.emission.enabled = false; }, 1.1, 0, "playing"}}},
        {"pause freezes both ageing and emission",
         [](ParticleSystem& p) {
             // The pause of 3 s is three lifetimes long: ageing alone would empty the system and
             // emission alone would add 30. After Play the count continues from 5 to 10.
             p.emission.rateOverTime = 10;
             p.startLifetime = 1;
         },
         {{Nothing, 0.5, 5, "playing"},
          {[](ParticleSystem& p) { p.Pause(); }, 3, 5, "paused"},
          {[](ParticleSystem& p) { p.Play(); }, 0.5, 10, "playing"}}},
        {"never more than maxParticles",
         [](ParticleSystem& p) {
             // One second at this rate asks for 100 particles and the cap holds it at 5. A direct
             // Emit into the full system is bound by the same cap.
             p.emission.rateOverTime = 100;
             p.maxParticles = 5;
         },
         {{Nothing, 1, 5, "playing"}, {[](ParticleSystem& p) { p.Emit(10); }, 0, 5, "playing"}}},
        {"a one-shot system stops by itself once its last particle is gone",
         [](ParticleSystem& p) {
             // Emission ends after 0.5 s with 5 particles. The last is born near 0.5 s and dies
             // near 1 s, so by 1.1 s the system has stopped without a call to Stop.
             p.looping = false;
             p.duration = 0.5f;
             p.emission.rateOverTime = 10;
             p.startLifetime = 0.5f;
         },
         {{Nothing, 0.5, 5, "playing"}, {Nothing, 0.6, 0, "stopped"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::TestWorld w;
        auto& p = w.Create("Sparks").AddComponent<ParticleSystem>();
        k.setUp(p);
        for (size_t i = 0; i < k.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = k.steps[i];
            s.act(p);
            if (s.seconds > 0) w.RunFor(s.seconds);
            // The tolerance of one allows for births and deaths falling on frame boundaries rather
            // than on exact times.
            EXPECT_NEAR(p.particleCount(), s.expected, 1);
            EXPECT_STREQ(StateOf(p), s.state);
        }
    }
}

TEST(ParticleSystem, PlayStopAndFinishingShowInTheTraceAndPlayOnAwakeIsHonoured) {
    test::TestWorld w;
    auto& idle = w.Create("Idle");
    // playOnAwake is read when the component wakes: an inactive object wakes later.
    idle.SetActive(false);
    auto& p = idle.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    idle.SetActive(true);
    EXPECT_TRUE(p.isStopped());
    w.RunFor(0.5);
    EXPECT_EQ(p.particleCount(), 0);

    auto& burst = w.Create("Burst").AddComponent<ParticleSystem>();
    // Added to an active object, the component wakes and starts at once with the default
    // playOnAwake.
    EXPECT_TRUE(burst.isPlaying());
    burst.looping = false;
    // Emission for 0.2 s plus a lifetime of 0.1 s ends at about 0.3 s, well inside the 0.5 s run,
    // so the system finishes by itself.
    burst.duration = 0.2f;
    burst.startLifetime = 0.1f;
    w.RunFor(0.5);
    // No time passes between these two calls, so both events must be recorded by the calls
    // themselves. A stop by request is traced as "stop", running out as "finished".
    burst.Play();
    burst.Stop();
    std::vector<std::string> seen;
    for (const auto& e : w.trace().OfKind("particles"))
        if (e.subject == "Burst") seen.push_back(e.detail);
    EXPECT_EQ(seen, (std::vector<std::string>{"play", "finished", "play", "stop"}));
}

TEST(ParticleSystem, AnInactiveObjectsSystemDoesNotAge) {
    test::TestWorld w;
    auto& o = w.Create("Off");
    auto& p = o.AddComponent<ParticleSystem>();
    // With emission off the count comes from Emit alone, so a change can mean nothing but ageing.
    p.emission.enabled = false;
    p.startLifetime = 0.5f;
    p.Emit(3);
    o.SetActive(false);
    // Twice the lifetime passes while the object is inactive. The same second after reactivation
    // removes the particles, which shows their age was held and not reset to endless.
    w.RunFor(1);
    EXPECT_EQ(p.particleCount(), 3);
    o.SetActive(true);
    w.RunFor(1);
    EXPECT_EQ(p.particleCount(), 0);
}

}  // namespace
