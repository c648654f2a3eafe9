// Update dispatch over 10,000 behaviours against a loop of virtual calls.
#include <memory>
#include <vector>

#include "bench/Baseline.h"
#include "bench/BenchSupport.h"
#include "engine/Engine.h"

namespace bench {

constexpr int kUpdaters = 10000;

struct UpdateCounter : engine::Behaviour {
    uint64_t n = 0;
    void Update() { ++n; }
};

// The baseline's objects are as big as the behaviour, so each call touches an object of the same
// size in both loops and the ratio shows the cost of dispatch itself. The counter sits next to the
// vtable pointer: one cache line per object, as for the behaviour.
struct VirtualCounter final : VirtualUpdater {
    uint64_t n = 0;
    void Update() override { ++n; }
    char body[sizeof(UpdateCounter) - sizeof(VirtualUpdater) - sizeof(uint64_t)] = {};
};
static_assert(sizeof(VirtualCounter) == sizeof(UpdateCounter));

// The same loop over objects of 16 bytes (two to a cache line with the allocator header):
// reported beside the goal.
struct SmallVirtualCounter final : VirtualUpdater {
    uint64_t n = 0;
    void Update() override { ++n; }
};

template <class T>
static void RunVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<T>> owned;
    std::vector<VirtualUpdater*> objects;
    for (int i = 0; i < kUpdaters; ++i) {
        owned.push_back(std::make_unique<T>());
        objects.push_back(owned.back().get());
    }
    for (auto _ : state) {
        CallUpdates(objects);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(owned.front()->n);
    state.SetItemsProcessed(state.iterations() * kUpdaters);
    state.counters["object_bytes"] = sizeof(T);
}

static void BM_Update_VirtualLoop(benchmark::State& state) {
    RunVirtualLoop<VirtualCounter>(state);
}
BENCHMARK(BM_Update_VirtualLoop)->Apply(Configure);

static void BM_Update_VirtualLoopSmall(benchmark::State& state) {
    RunVirtualLoop<SmallVirtualCounter>(state);
}
BENCHMARK(BM_Update_VirtualLoopSmall)->Apply(Configure);

static void BM_Update_World(benchmark::State& state) {
    engine::Application app;
    engine::World& w = app.world();
    std::vector<UpdateCounter*> counters;
    for (int i = 0; i < kUpdaters; ++i)
        counters.push_back(&w.Create("Counter").Add<UpdateCounter>());
    w.RunPendingStarts();  // joins the Update list
    if (w.HookListSize(engine::ListHook::Update) != static_cast<size_t>(kUpdaters))
        state.SkipWithError("the Update list does not hold every counter");
    for (auto _ : state) {
        w.RunUpdate();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front()->n);
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_Update_World)->Apply(Configure);

}  // namespace bench
