// Idle frames with 100,000 waiting sequences, resuming 100,000 sequences (against a bare loop of
// coroutine frames and against std::function calls), and the memory of one waiting sequence.
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "bench/Baseline.h"
#include "bench/BenchSupport.h"
#include "engine/Engine.h"

namespace bench {

constexpr int kSequences = 100000;
constexpr int kOwners = 4;  // "a few components" own all the sequences

struct Sleeper : engine::Behaviour {
    engine::Sequence Sleep() { co_await engine::Wait(1e9); }
};

struct Looper : engine::Behaviour {
    uint64_t steps = 0;
    engine::Sequence Loop() {
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    }
};

struct FrameCounter : engine::Behaviour {
    uint64_t n = 0;
    void Update() { ++n; }
};

// The same small world in both cases; only the number of sleeping sequences differs.
static void RunIdleFrames(benchmark::State& state, int sequences) {
    engine::Application app;
    engine::World& w = app.world();
    std::vector<Sleeper*> owners;
    for (int i = 0; i < kOwners; ++i) owners.push_back(&w.Create("Sleeper").Add<Sleeper>());
    w.Create("Counter").Add<FrameCounter>();
    for (int i = 0; i < sequences; ++i) {
        Sleeper* s = owners[static_cast<size_t>(i % kOwners)];
        s->StartSequence(s->Sleep());
    }
    app.RunFrames(3);  // starts run, waits leave staging for the timer heap
    if (w.scheduler().ActiveCount() != static_cast<size_t>(sequences))
        state.SkipWithError("the sequences are not all waiting");
    for (auto _ : state) app.Tick();
    if (w.scheduler().ActiveCount() != static_cast<size_t>(sequences))
        state.SkipWithError("a sequence ended while idle");
    state.counters["waiting"] = static_cast<double>(sequences);
}

static void BM_Frame_NoSequences(benchmark::State& state) {
    RunIdleFrames(state, 0);
}
BENCHMARK(BM_Frame_NoSequences)->Apply(Configure)->Unit(benchmark::kNanosecond);

static void BM_Frame_100kWaiting(benchmark::State& state) {
    RunIdleFrames(state, kSequences);
}
BENCHMARK(BM_Frame_100kWaiting)->Apply(Configure)->Unit(benchmark::kNanosecond);

static void BM_Resume_StdFunction(benchmark::State& state) {
    std::vector<uint64_t> steps(kOwners, 0);
    std::vector<std::function<void()>> fns;
    fns.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) {
        uint64_t* c = &steps[static_cast<size_t>(i % kOwners)];
        fns.emplace_back([c] { ++*c; });
    }
    for (auto _ : state) {
        CallFunctions(fns);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(steps.data());
    state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_Resume_StdFunction)->Apply(Configure);

// The same 100,000 frames, each adding one to one of four counters and waiting for the next pass,
// in a bare loop that resumes and re-queues them.
static void BM_Resume_BareCoroutines(benchmark::State& state) {
    std::vector<uint64_t> steps(kOwners, 0);
    BareCoroutineLoop loop;
    for (int i = 0; i < kSequences; ++i) loop.Start(&steps[static_cast<size_t>(i % kOwners)]);
    loop.Pass();  // the first pass grows the queues to their working size
    for (auto _ : state) {
        loop.Pass();
        benchmark::ClobberMemory();
    }
    uint64_t total = 0;
    for (uint64_t n : steps) total += n;
    const uint64_t expected = static_cast<uint64_t>(kSequences) * (state.iterations() + 2);
    if (total != expected || loop.Queued() != static_cast<size_t>(kSequences))
        state.SkipWithError("not every frame resumed once a pass");
    state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_Resume_BareCoroutines)->Apply(Configure);

static void BM_Resume_Sequences(benchmark::State& state) {
    engine::Application app;
    engine::World& w = app.world();
    std::vector<Looper*> owners;
    for (int i = 0; i < kOwners; ++i) owners.push_back(&w.Create("Looper").Add<Looper>());
    const size_t bytes0 = engine::Sequence::FrameBytes(), frames0 = engine::Sequence::FrameCount();
    for (int i = 0; i < kSequences; ++i) {
        Looper* l = owners[static_cast<size_t>(i % kOwners)];
        l->StartSequence(l->Loop());
    }
    const size_t frameBytes = (engine::Sequence::FrameBytes() - bytes0) /
                              std::max<size_t>(1, engine::Sequence::FrameCount() - frames0);
    engine::Scheduler& s = w.scheduler();
    const double now = app.time().time;
    int64_t frame = app.time().frameCount;
    s.ResumeDue(now, ++frame);  // the first pass grows the lists to their working size
    s.EndFrame();
    for (auto _ : state) {
        s.ResumeDue(now, ++frame);
        s.EndFrame();
    }
    uint64_t total = 0;
    for (Looper* l : owners) total += l->steps;
    const uint64_t expected = static_cast<uint64_t>(kSequences) * (state.iterations() + 2);
    if (total != expected) state.SkipWithError("not every sequence resumed once a frame");
    state.SetItemsProcessed(state.iterations() * kSequences);
    state.counters["frame_bytes"] = static_cast<double>(frameBytes);
}
BENCHMARK(BM_Resume_Sequences)->Apply(Configure);

std::string SequenceMemoryLine() {
    engine::Application app;
    Sleeper& s = app.world().Create("Sleeper").Add<Sleeper>();
    app.RunFrames(2);  // lazily made engine state is not counted
    const size_t heap0 = HeapInUse();
    const size_t bytes0 = engine::Sequence::FrameBytes(), frames0 = engine::Sequence::FrameCount();
    for (int i = 0; i < kSequences; ++i) s.StartSequence(s.Sleep());
    app.RunFrames(2);  // the waits leave staging for the timer heap
    const size_t heap1 = HeapInUse();
    const size_t frames = engine::Sequence::FrameCount() - frames0;
    if (frames != static_cast<size_t>(kSequences))
        return "sequence memory: not measured (frames ended early)";
    const size_t frame = (engine::Sequence::FrameBytes() - bytes0) / frames;
    const size_t total = heap1 > heap0 ? (heap1 - heap0) / frames : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "sequence memory: %zu bytes per waiting sequence (coroutine frame %zu bytes; "
                  "scheduler record, timer entry and allocator overhead %zu bytes; heap measured "
                  "over %d sequences waiting on Wait)",
                  total, frame, total > frame ? total - frame : 0, kSequences);
    return line;
}

}  // namespace bench
