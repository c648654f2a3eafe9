// The swarm and the atmosphere effects against the plain work they stand for: 1,000 insects
// walking on their patch vs a loop moving the same transforms by the same rule; 100 flickering
// lights and 100 dissolves advancing a frame vs plain loops setting the same values. Both sides
// of the second pair run the frame phases the effects live in (the clock, Update, sequences);
// the rest of the frame (the screen UI's layout pass over every component, the cameras) costs
// per component whatever the component is and is measured elsewhere.
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "game/effects/Dissolve.h"
#include "game/effects/Lights.h"
#include "game/haunted/Insects.h"
#include "game/register.h"

namespace bench {

constexpr int kInsects = 1000;
constexpr int kLights = 100;
constexpr int kDissolves = 100;
constexpr float kMinX = -20, kMaxX = 20, kMinZ = -20, kMaxZ = 20;
constexpr float kSpeedMove = 0.8f, kSpeedRotate = 6, kDistanceStop = 0.2f;

// The same start for both: insects on a 40 x 40 patch, each with its animator (no controller:
// the insects never idle, so every frame is a walking frame).
static void BM_Insects_Swarm(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Application app;
    app.trace().recording = false;
    engine::Random::InitState(7);
    engine::World& w = app.world();
    engine::GameObject& templ = w.Create("Cockroach");
    templ.SetActive(false);
    templ.Add<engine::Animator>();
    auto& child = templ.Add<game::InsetChild>();
    child.SpeedRotate = kSpeedRotate;
    child.DistanceStop = kDistanceStop;
    child.NameParametrIdle = "Idle";
    child.TagAnimationIdle = "IdleAnim";
    auto& swarm = w.Create("Swarm").Add<game::Insects>();
    swarm.TheNumberCockroach = kInsects;
    swarm.Cockroach.resize(kInsects);
    swarm.SpeedMove = kSpeedMove;
    swarm.MinX = kMinX;
    swarm.MaxX = kMaxX;
    swarm.MinZ = kMinZ;
    swarm.MaxZ = kMaxZ;
    swarm.CockroachPrefab = &templ;
    app.RunFrames(2);  // spawned, started, in the Update list
    if (swarm.count() != kInsects) state.SkipWithError("the swarm did not spawn");
    for (auto _ : state) {
        w.RunUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInsects);
}

// The walking rule written out: pick a target on the patch, turn toward it by a spherical
// interpolation, step forward, pick again on arrival.
static void BM_Insects_PlainLoop(benchmark::State& state) {
    engine::Application app;
    engine::Random::InitState(7);
    struct Bug {
        engine::Transform* t;
        engine::Vec3 target;
        int mode;
    };
    std::vector<Bug> bugs;
    for (int i = 0; i < kInsects; ++i) {
        engine::GameObject& g = app.world().Create("Cockroach(Clone)");
        g.transform().SetPosition(
            {engine::Random::Range(kMinX, kMaxX), 0, engine::Random::Range(kMinZ, kMaxZ)});
        bugs.push_back({&g.transform(), {}, 0});
    }
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        for (Bug& b : bugs) {
            engine::Transform& t = *b.t;
            if (b.mode == 0) {
                b.target = {engine::Random::Range(kMinX, kMaxX), t.position().y,
                            engine::Random::Range(kMinZ, kMaxZ)};
                b.mode = 1;
            }
            engine::Vec3 pos = t.position();
            engine::Vec3 to = b.target - pos;
            engine::Quat rot = t.rotation();
            if (to.sqrMagnitude() > 0)
                rot = engine::Quat::Slerp(rot, engine::Quat::LookRotation(to), kSpeedRotate * dt);
            pos = pos + (rot * engine::Vec3::forward()) * (kSpeedMove * dt);
            t.SetPosition(pos);
            t.SetRotation(rot);
            if (engine::Vec3::Distance(pos, b.target) < kDistanceStop) b.mode = 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInsects);
}

// A dissolve that keeps burning for the whole run.
constexpr float kDissolveSpeed = 1e-6f;

// The clock, Update and the sequences: the part of a frame that advances the effects.
static void AdvanceFrame(engine::Application& app) {
    engine::Runtime::Scope scope(&app.runtime());
    const engine::FrameLoop& f = app.runtime().frame();
    f.Run(engine::FramePhase::Time);
    f.Run(engine::FramePhase::Update);
    f.Run(engine::FramePhase::Sequences);
}

static void BM_Effects_FlickerAndDissolve(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Application app;
    app.trace().recording = false;
    engine::Random::InitState(7);
    engine::Shader shader;
    engine::Material material{&shader};
    for (int i = 0; i < kLights; ++i) {
        engine::GameObject& g = app.world().Create("Lamp");
        g.Add<engine::Light>();
        g.Add<game::Lamp>();
    }
    for (int i = 0; i < kDissolves; ++i) {
        engine::GameObject& g = app.world().Create("Doll");
        g.Add<engine::MeshRenderer>().SetSharedMaterial(&material);
        g.Add<game::DissolveOnSceneLoad>().dissolveSpeed = kDissolveSpeed;
    }
    app.RunFrames(2);
    for (auto _ : state) {
        AdvanceFrame(app);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kLights + kDissolves));
}

// The same lights and materials set by two loops: each light on for a random time at a random
// intensity, then off for a random time; each material's power lowered.
static void BM_Effects_PlainLoops(benchmark::State& state) {
    engine::Application app;
    app.trace().recording = false;
    engine::Random::InitState(7);
    engine::Shader shader;
    engine::Material material{&shader};
    struct Flicker {
        engine::Light* light;
        double next;
    };
    // A burn asks its renderer for the material every frame, as the effect must: code may give
    // the renderer another material meanwhile, and the burn goes on with the renderer's copy of
    // that one. Keeping a Material* from the start would skip that.
    struct Burn {
        engine::MeshRenderer* r;
        float slice;
    };
    std::vector<Flicker> lights;
    std::vector<Burn> burns;
    // The property id resolved once, as the effect does.
    const int power = engine::Shader::PropertyToID(game::DissolveFields::kPower);
    for (int i = 0; i < kLights; ++i)
        lights.push_back({&app.world().Create("Lamp").Add<engine::Light>(), 0});
    for (int i = 0; i < kDissolves; ++i) {
        auto& r = app.world().Create("Doll").Add<engine::MeshRenderer>();
        r.SetSharedMaterial(&material);
        r.material();  // the copy is made before the run, as the effect's first frame does
        burns.push_back({&r, 0});
    }
    app.RunFrames(2);
    for (auto _ : state) {
        AdvanceFrame(app);
        const double now = engine::Time::time();
        const float dt = engine::Time::deltaTime();
        for (Flicker& f : lights) {
            if (now < f.next) continue;
            bool on = !f.light->enabled();
            f.light->SetEnabled(on);
            if (on) f.light->intensity = engine::Random::Range(0.0f, 1.0f);
            f.next = now + engine::Random::Range(0.01f, 0.1f);
        }
        for (Burn& b : burns) {
            b.slice -= dt * kDissolveSpeed;
            engine::Material& m = *b.r->material();
            m.SetFloat(power, b.slice * game::DissolveFields::kPowerScale +
                                  game::DissolveFields::kPowerBase);
            benchmark::DoNotOptimize(m.GetFloat(power) < -0.5f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kLights + kDissolves));
}

BENCHMARK(BM_Insects_Swarm)->Apply(Configure);
BENCHMARK(BM_Insects_PlainLoop)->Apply(Configure);
BENCHMARK(BM_Effects_FlickerAndDissolve)->Apply(Configure);
BENCHMARK(BM_Effects_PlainLoops)->Apply(Configure);

}  // namespace bench
