// A loaded scene of 100,000 static boxes: the first frame after the load against the tenth (the
// first places every collider in the physics world), and an idle frame of that scene against an
// empty scene's (what the resting objects cost a frame, per object), and the physics step alone
// of both. Every frame holds one fixed step.
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"

namespace bench {

namespace {

constexpr int kSide = 316;  // 99,856 boxes on a grid, 2 m apart
constexpr int kStatics = kSide * kSide;
constexpr double kFrame = 0.02;  // one fixed step a frame

const std::string& StaticSceneText() {
    static const std::string text = [] {
        std::string s = "{ \"objects\": [\n";
        for (int i = 0; i < kStatics; ++i) {
            const int x = i % kSide, z = i / kSide;
            s += "{ \"name\": \"Box\", \"position\": [" + std::to_string(2 * x) + ", 0.5, " +
                 std::to_string(2 * z) + "], \"components\": [ { \"type\": \"BoxCollider\" } ] }";
            s += i + 1 < kStatics ? ",\n" : "\n";
        }
        s += "] }\n";
        return s;
    }();
    return text;
}

std::unique_ptr<engine::Application> MakeApp() {
    engine::Application::Options o;
    o.frameTime = kFrame;
    return std::make_unique<engine::Application>(o);
}

// A fresh run with the scene taken in as a scene load does it; `frames` frames already run.
std::unique_ptr<engine::Application> LoadedStatics(int frames) {
    auto app = MakeApp();
    engine::Project project;
    project.tags = {"Untagged"};
    project.layers[0] = "Default";
    auto built = engine::BuildSceneFromText(StaticSceneText(), "statics.json", "Statics",
                                            app->Get<engine::AssetDatabase>(), project);
    engine::World& w = app->world();
    w.Adopt(std::move(built->objects), w.currentScene());
    app->RunFrames(frames);
    return app;
}

void FrameAfterLoad(benchmark::State& state, int before) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = LoadedStatics(before);
        state.ResumeTiming();
        app->Tick();
        state.PauseTiming();
        if (app->Get<engine::PhysicsWorld>().stats().colliders != static_cast<size_t>(kStatics))
            state.SkipWithError("the scene's colliders are not all in the physics world");
        app.reset();
        state.ResumeTiming();
    }
}

void Heavy(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
}

}  // namespace

static void BM_Statics_FirstFrame(benchmark::State& state) {
    FrameAfterLoad(state, 0);
}
BENCHMARK(BM_Statics_FirstFrame)->Apply(Heavy);

static void BM_Statics_TenthFrame(benchmark::State& state) {
    FrameAfterLoad(state, 9);
}
BENCHMARK(BM_Statics_TenthFrame)->Apply(Heavy);

static void BM_Statics_IdleFrame(benchmark::State& state) {
    auto app = LoadedStatics(10);
    for (auto _ : state) app->Tick();
    state.counters["objects"] = kStatics;
}
BENCHMARK(BM_Statics_IdleFrame)->Apply(Configure);

// The physics part of that frame: a fixed step over the resting scene.
static void BM_Statics_IdleStep(benchmark::State& state) {
    auto app = LoadedStatics(10);
    engine::PhysicsWorld& physics = app->Get<engine::PhysicsWorld>();
    for (auto _ : state) physics.FixedStep(kFrame);
}
BENCHMARK(BM_Statics_IdleStep)->Apply(Configure);

static void BM_Empty_IdleStep(benchmark::State& state) {
    auto app = MakeApp();
    engine::PhysicsWorld& physics = app->Get<engine::PhysicsWorld>();
    app->RunFrames(10);
    for (auto _ : state) physics.FixedStep(kFrame);
}
BENCHMARK(BM_Empty_IdleStep)->Apply(Configure);

static void BM_Empty_IdleFrame(benchmark::State& state) {
    auto app = MakeApp();
    app->Get<engine::PhysicsWorld>();  // the same services, holding nothing
    app->RunFrames(10);
    for (auto _ : state) app->Tick();
}
BENCHMARK(BM_Empty_IdleFrame)->Apply(Configure);

}  // namespace bench
