/*
 * Gives play scripts targets whose state and actions can be observed from outside. A script calls
 * a probe method, which changes a field, writes a log line, adds a trace event, throws or destroys
 * something, and a later script line checks the result. The names each Describe gives to the class
 * builder are the ones scripts write, so renaming one breaks the scripts that use it. PlayOnStage
 * registers the probes and then plays the script, so a test needs no setup of its own.
 */
#pragma once
// Test-only components of the platform fixture: fields and properties for expect-field, methods of
// 0 to 2 parameters for call, a Playable for expect-playing, a log of accelerometer readings.
#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Playable.h"
#include "support/Runner.h"

namespace apptest {

class GaugeProbe : public engine::Behaviour {
  public:
    // Scripts expect these defaults, such as 3 here and therefore 6 from doubled, so changing one
    // means changing the expectations too.
    int count = 3;
    float level = 0.5f;
    bool lit = true;
    std::string label = "two words";
    engine::Vec3 offset{1, 2, 3};
    engine::Ref<engine::GameObject> target;
    std::vector<int> marks;

    int doubled() const { return count * 2; }
    std::string status() const { return lit ? "on" : "off"; }

    // The count goes up before the event is added, so the trace carries the new value: from 3 it
    // reads "count 4".
    void Bump() {
        ++count;
        engine::Trace::Add("gauge", gameObject().Path(), fmt::format("count {}", count));
    }
    void Damage(float amount, engine::Vec3 at) {
        engine::Log::Info(fmt::format("{} damaged {} at {},{},{}", gameObject().Path(), amount,
                                      at.x, at.y, at.z));
    }
    void Pair(int n, std::string s) {
        engine::Log::Info(fmt::format("{} pair {} {}", gameObject().Path(), n, s));
    }
    // A null object is accepted and logged as "nothing".
    void Link(engine::GameObject* go) {
        engine::Log::Info(gameObject().Path() + " linked to " + (go ? go->Path() : "nothing"));
    }
    void Hold(engine::AudioSource* src) {
        engine::Log::Info(gameObject().Path() + " holds the source of " +
                          (src ? src->gameObject().Path() : "nothing"));
    }
    void Burn() { engine::World::Current()->Destroy(gameObject()); }
    void Jam() { throw std::runtime_error("gauge jammed"); }
    // Hands over the transform instead of the object, a request the engine refuses with a logged
    // error.
    void Unmount() { engine::World::Current()->Destroy(transform()); }

    // The order matters: the message for an unknown field lists the names as "count, level, lit".
    static void Describe(engine::ClassBuilder<GaugeProbe>& c) {
        c.field("count", &GaugeProbe::count)
            .field("level", &GaugeProbe::level)
            .field("lit", &GaugeProbe::lit)
            .field("label", &GaugeProbe::label)
            .field("offset", &GaugeProbe::offset)
            .field("target", &GaugeProbe::target)
            .field("marks", &GaugeProbe::marks)
            .property("doubled", &GaugeProbe::doubled)
            .property("status", &GaugeProbe::status)
            .method("Bump", &GaugeProbe::Bump)
            .method("Damage", &GaugeProbe::Damage)
            .method("Pair", &GaugeProbe::Pair)
            .method("Link", &GaugeProbe::Link)
            .method("Hold", &GaugeProbe::Hold)
            .method("Burn", &GaugeProbe::Burn)
            .method("Jam", &GaugeProbe::Jam)
            .method("Unmount", &GaugeProbe::Unmount);
    }
};

// Plays one named clip at a time, until stopped.
class TapeProbe : public engine::Behaviour, public engine::Playable {
  public:
    // Empty means stopped, so playing a clip with an empty name is the same as stopping.
    std::string playing;

    void PlayClip(std::string clip) { playing = std::move(clip); }
    void StopClip() { playing.clear(); }

    // The emptiness test keeps an empty clip name from matching while nothing plays.
    bool IsPlayingClip(std::string_view clip) const override {
        return !playing.empty() && playing == clip;
    }
    bool IsPlayingAny() const override { return !playing.empty(); }
    std::string DescribePlaying() const override {
        return playing.empty() ? "stopped" : "playing '" + playing + "'";
    }

    static void Describe(engine::ClassBuilder<TapeProbe>& c) {
        c.method("PlayClip", &TapeProbe::PlayClip).method("StopClip", &TapeProbe::StopClip);
    }
};

// Logs the accelerometer readings of each frame that has some.
class AccelProbe : public engine::Behaviour {
  public:
    // The strongest reading and the current acceleration can differ within one frame: a shake logs
    // strongest 2.69 but now 0,0,-1.
    void Update() {
        int n = engine::Input::accelerationEventCount();
        if (n == 0) return;
        float strongest = 0;
        for (int i = 0; i < n; ++i)
            strongest = std::max(strongest,
                                 engine::Input::GetAccelerationEvent(i).acceleration.magnitude());
        engine::Vec3 a = engine::Input::acceleration();
        engine::Log::Info(fmt::format("accel {} readings, strongest {:.2f}, now {},{},{}", n,
                                      strongest, a.x, a.y, a.z));
    }
};

// Runs on each PlayOnStage call, so a process that plays several scripts registers the same names
// repeatedly.
inline void RegisterPlatformProbes() {
    RegisterProbe();
    engine::Registry().Register<GaugeProbe>("GaugeProbe");
    engine::Registry().Register<TapeProbe>("TapeProbe");
    engine::Registry().Register<AccelProbe>("AccelProbe");
}

// Plays `script` against the platform fixture.
inline Outcome PlayOnStage(const std::string& script, runner::RunOptions opts = {}) {
    // Has to precede Play, because a script naming an unregistered class is rejected before it
    // runs.
    RegisterPlatformProbes();
    return Play(script, std::move(opts), Fixture("platform"));
}

}  // namespace apptest
