// Update dispatch over 10,000 behaviours against a loop of virtual calls.
#include <memory>
#include <vector>

#include "bench/Baseline.h"
#include "bench/BenchSupport.h"
#include "engine/Engine.h"

namespace bench {

constexpr int kUpdaters = 10000;

struct VirtualCounter final : VirtualUpdater {
    uint64_t n = 0;
    void Update() override { ++n; }
};

struct UpdateCounter : engine::Behaviour {
    uint64_t n = 0;
    void Update() { ++n; }
};

static void BM_Update_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<VirtualCounter>> owned;
    std::vector<VirtualUpdater*> objects;
    for (int i = 0; i < kUpdaters; ++i) {
        owned.push_back(std::make_unique<VirtualCounter>());
        objects.push_back(owned.back().get());
    }
    for (auto _ : state) {
        CallUpdates(objects);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(owned.front()->n);
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_Update_VirtualLoop)->Apply(Configure);

static void BM_Update_World(benchmark::State& state) {
    engine::Application app;
    engine::World& w = app.world();
    std::vector<UpdateCounter*> counters;
    for (int i = 0; i < kUpdaters; ++i) counters.push_back(&w.Create("Counter").Add<UpdateCounter>());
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
