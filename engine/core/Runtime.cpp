/*
 * Drives one run of the game: it installs the clock, world and sequence steps into the frame loop,
 * and Tick runs the phases in order. A process-wide pointer names the current run; construction,
 * Scope and Shutdown switch it so that code calling Current() reaches the right one. The steps
 * share time_, which the clock step advances and the others read.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {
Runtime* g_runtime = nullptr;
}

Runtime::Runtime(double frameTime, uint64_t seed, bool echoLog) {
    // The newest run is the current one until it ends (tests make one after another).
    previous_ = g_runtime;
    g_runtime = this;
    log_.echo = echoLog;
    time_.frameTime = frameTime;
    rng_.seed(seed);
    world_ = std::make_unique<World>();
    // Needs the world made above, since the steps keep references to it and its scheduler.
    InstallCoreSteps();
}

Runtime::~Runtime() {
    Shutdown();
    // Hands back to the previous run only if this one is still current.
    if (g_runtime == this) g_runtime = previous_;
}

void Runtime::Shutdown() {
    Runtime* outer = g_runtime;
    // Destructors that ask for the current run must find this one, even while another is active;
    // the outer run is put back at the end.
    g_runtime = this;
    // Objects go before the services they might touch while being destroyed.
    world_.reset();
    services_.Clear();
    g_runtime = outer;
}

Runtime& Runtime::Current() {
    if (!g_runtime) throw std::logic_error("no game is running");
    return *g_runtime;
}
Runtime* Runtime::TryCurrent() {
    return g_runtime;
}

Runtime::Scope::Scope(Runtime* r) : previous_(g_runtime) {
    g_runtime = r;
}
Runtime::Scope::~Scope() {
    if (previous_) g_runtime = previous_;
}

void Runtime::InstallCoreSteps() {
    World& w = *world_;
    Scheduler& sched = w.scheduler();
    frame_.Add(FramePhase::Time, 0, "clock", [this, &sched] {
        TimeState& t = time_;
        double real = t.frameTime;
        t.unscaledDeltaTime = real;
        t.unscaledTime += real;
        // Caps a long frame before scaling: a 0.5 s frame with the 1/3 s cap and scale 1 moves
        // game time by 0.333 s, while unscaled time moves by the full 0.5 s.
        t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
        t.time += t.deltaTime;
        // The first frame seeds the average; later ones blend in a fifth of the new value.
        t.smoothDeltaTime =
            t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime * 0.8 + t.deltaTime * 0.2;
        ++t.frameCount;
        sched.SetNow(t.time, t.frameCount);
    });
    frame_.Add(FramePhase::Start, 0, "world.Start", [&w] { w.RunPendingStarts(); });
    frame_.Add(FramePhase::FixedStep, 0, "world.FixedUpdate", [&w] { w.RunFixedUpdate(); });
    frame_.Add(FramePhase::Update, 0, "world.Update", [&w] { w.RunUpdate(); });
    frame_.Add(FramePhase::Sequences, 0, "sequences", [this, &sched] {
        sched.ResumeDue(time_.time, time_.frameCount);
        sched.RunDueInvokes(time_.time);
    });
    frame_.Add(FramePhase::LateUpdate, 0, "world.LateUpdate", [&w] { w.RunLateUpdate(); });
    frame_.Add(FramePhase::LateUpdate, 100, "world.destroys",
               [this, &w] { w.FlushDestroys(time_.time); });
    frame_.Add(FramePhase::EndOfFrame, 0, "sequences.endOfFrame",
               [&sched] { sched.ResumeEndOfFrame(); });
    frame_.Add(FramePhase::EndOfFrame, 10, "world.destroys",
               [this, &w] { w.FlushDestroys(time_.time); });
    frame_.Add(FramePhase::EndOfFrame, 1000, "sequences.endFrame", [&sched] { sched.EndFrame(); });
}

void Runtime::Tick() {
    Scope scope(this);
    if (beforeFrame) beforeFrame();
    TimeState& t = time_;
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        auto phase = static_cast<FramePhase>(i);
        if (phase != FramePhase::FixedStep) {
            frame_.Run(phase);
            continue;
        }
        // Runs as many fixed steps as game time has reached. With 1/60 s frames and 0.02 s steps,
        // the first frame runs none and the next five run one each. The small margin keeps
        // rounding from delaying a step due exactly now, as at 0.1 s. fixedDeltaTime must be above
        // zero for the loop to end.
        while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            frame_.Run(FramePhase::FixedStep);
            t.inFixedStep = false;
            world_->scheduler().ResumeFixedStep();
        }
    }
}

}  // namespace engine
