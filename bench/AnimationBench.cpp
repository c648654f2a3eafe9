// Legacy clips and animators against the plain work they stand for: 1,000 objects playing
// clips of three curves vs evaluating those curves and writing the pose directly; 1,000
// animators with four states and three parameters vs a loop making the same transition checks.
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Assets.h"

namespace bench {

constexpr int kObjects = 1000;
constexpr float kDt = 1.0f / 60;

static engine::AnimationClip& BenchClip(engine::Application& app) {
    auto clip = engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"length":2,
        "wrapMode":"Loop","curves":[
        {"property":"localPosition.x","keys":[[0,0],[0.5,1],[1,0],[2,2]]},
        {"property":"localPosition.y","keys":[[0,1],[1,2],[2,1]],"interpolation":"smooth"},
        {"property":"localPosition.z","keys":[[0,0],[2,3]]}]})"));
    clip->name = "bob";
    // Taken before the move, because the pointer is handed to the database on the next line and
    // the callers still need the clip.
    engine::AnimationClip& ref = *clip;
    app.Get<engine::AssetDatabase>().Add("animations", std::move(clip));
    return ref;
}

static void BM_Anim_Clips(benchmark::State& state) {
    engine::Application app;
    engine::AnimationClip& clip = BenchClip(app);
    for (int i = 0; i < kObjects; ++i) {
        auto& a = app.world().Create("Bob").Add<engine::Animation>();
        a.AddClip(&clip);
        a.Play("bob");
        // Start times lie 1 ms apart, from 0 to 0.999 s of the 2 s clip, so the objects sample
        // different parts of the curves in the same frame.
        a.State("bob")->time = i * 0.001f;
    }
    auto& sys = app.Get<engine::AnimationSystem>();
    for (auto _ : state) sys.Advance(kDt);
    // Counting one item per object per frame lets the rates of all these benchmarks be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The baseline for BM_Anim_Clips: same clip, start offsets and time step, but the curves are
// evaluated and the position written in a bare loop, with no animation system in between.
static void BM_Anim_CurvesDirect(benchmark::State& state) {
    engine::Application app;
    engine::AnimationClip& clip = BenchClip(app);
    std::vector<engine::Transform*> ts;
    std::vector<float> times;
    for (int i = 0; i < kObjects; ++i) {
        ts.push_back(&app.world().Create("Bob").transform());
        times.push_back(i * 0.001f);
    }
    // The indices follow the order of the curves in BenchClip's JSON: x, y, z.
    const engine::AnimationCurve& cx = clip.curves[0].curve;
    const engine::AnimationCurve& cy = clip.curves[1].curve;
    const engine::AnimationCurve& cz = clip.curves[2].curve;
    for (auto _ : state) {
        for (size_t i = 0; i < ts.size(); ++i) {
            times[i] += kDt;
            // The stored time keeps growing and only the sampled time wraps: 2.5 s in this 2 s
            // clip reads the curves at 0.5 s.
            float t = std::fmod(times[i], clip.length);
            ts[i]->SetLocalPosition({cx.Evaluate(t), cy.Evaluate(t), cz.Evaluate(t)});
        }
        // Makes the compiler treat the written positions as observed, so it cannot drop the
        // writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Idle -> Walk (Speed > 0.5), Walk -> Idle (Speed < 0.1), Walk -> Run (Running), Run -> Walk
// (not Running), any state -> Hit (trigger), Hit -> Idle at its end.
constexpr const char* kWalker = R"({"parameters":[{"name":"Speed","type":"float"},
    {"name":"Running","type":"bool"},{"name":"Hit","type":"trigger"}],
  "layers":[{"default":"Idle","states":[{"name":"Idle","length":1,"loop":true},
    {"name":"Walk","length":1,"loop":true},{"name":"Run","length":0.5,"loop":true},
    {"name":"Hit","length":0.4}],
  "transitions":[
    {"from":"Any State","to":"Hit","conditions":[{"parameter":"Hit"}]},
    {"from":"Idle","to":"Walk","conditions":[{"parameter":"Speed","mode":"Greater","threshold":0.5}]},
    {"from":"Walk","to":"Run","conditions":[{"parameter":"Running"}]},
    {"from":"Walk","to":"Idle","conditions":[{"parameter":"Speed","mode":"Less","threshold":0.1}]},
    {"from":"Run","to":"Walk","conditions":[{"parameter":"Running","mode":"IfNot"}]},
    {"from":"Hit","to":"Idle","hasExitTime":true,"exitTime":1}]}]})";

// The same inputs for both: a speed wave per object, running now and then, a rare hit.
struct Inputs {
    float speed;
    bool running, hit;
};
// Inputs depend only on frame and object index, so each benchmark that calls this feeds its
// walkers the same sequence.
static Inputs InputsAt(int frame, int i) {
    // Each object runs one frame ahead of the one before it in a 240-frame cycle. With k = 90 the
    // speed is 0.75 and running is true; with k = 200 the speed is 0 and the hit fires. Among
    // 1,000 objects, 4 or 5 are hit in any frame.
    int k = (frame + i) % 240;
    return {k < 120 ? k / 120.0f : 0.0f, k > 60 && k < 100, k == 200};
}

// 1,000 walkers on one controller, the trace not recording (as in a release run).
static std::vector<engine::Animator*> Walkers(engine::Application& app) {
    auto& db = app.Get<engine::AssetDatabase>();
    auto ctrl = engine::AnimatorController::FromJson(nlohmann::json::parse(kWalker), db);
    ctrl->name = "walker";
    // The animators need the controller after ownership has moved to the database, so its address
    // is kept first.
    engine::AnimatorController* c = ctrl.get();
    db.Add("controllers", std::move(ctrl));
    app.trace().recording = false;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < kObjects; ++i) {
        auto& a = app.world().Create("Walker").Add<engine::Animator>();
        a.controller = c;
        animators.push_back(&a);
    }
    return animators;
}

// Parameters set by id, the names hashed once, as per-frame code does.
static void BM_Anim_Animators(benchmark::State& state) {
    engine::Application app;
    std::vector<engine::Animator*> animators = Walkers(app);
    const int32_t speed = engine::Animator::StringToHash("Speed");
    const int32_t running = engine::Animator::StringToHash("Running");
    const int32_t hit = engine::Animator::StringToHash("Hit");
    auto& sys = app.Get<engine::AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // Setting the parameters is inside the timed loop, so the result covers both the setters
        // and the Advance call.
        for (int i = 0; i < kObjects; ++i) {
            Inputs in = InputsAt(frame, i);
            engine::Animator& a = *animators[size_t(i)];
            a.SetFloat(speed, in.speed);
            a.SetBool(running, in.running);
            if (in.hit) a.SetTrigger(hit);
        }
        sys.Advance(kDt);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The same with the parameters set by name.
static void BM_Anim_AnimatorsByName(benchmark::State& state) {
    engine::Application app;
    std::vector<engine::Animator*> animators = Walkers(app);
    auto& sys = app.Get<engine::AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            Inputs in = InputsAt(frame, i);
            engine::Animator& a = *animators[size_t(i)];
            // These setters, given names instead of ids, are the difference from
            // BM_Anim_Animators, so the gap between the two results is the price of the names.
            a.SetFloat("Speed", in.speed);
            a.SetBool("Running", in.running);
            if (in.hit) a.SetTrigger("Hit");
        }
        sys.Advance(kDt);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The baseline for the animator benchmarks: kWalker's states and transitions written out as an if
// chain over plain structs, fed by the same InputsAt. The branches keep the order of the
// controller's transition list, and an object takes at most one transition a frame.
static void BM_Anim_TransitionLoop(benchmark::State& state) {
    enum { Idle, Walk, Run, Hit };
    struct Plain {
        int state = Idle;
        float time = 0;
        float speed = 0;
        bool running = false, hit = false;
    };
    // Indexed by the enum above, so the order must match it; the values are the state lengths in
    // kWalker.
    const float length[] = {1, 1, 0.5f, 0.4f};
    std::vector<Plain> ps(kObjects);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            Inputs in = InputsAt(frame, i);
            Plain& p = ps[size_t(i)];
            p.speed = in.speed;
            p.running = in.running;
            // Only ever set here, never cleared by a false input, so a hit stays pending until the
            // transition to Hit consumes it, as a trigger does.
            if (in.hit) p.hit = true;
            float prev = p.time / length[p.state];
            (void)prev;
            p.time += kDt;
            int to = -1;
            // Tested first, so a pending hit wins over every other transition; the state check
            // keeps Hit from restarting itself.
            if (p.hit && p.state != Hit) {
                to = Hit;
                p.hit = false;
            } else if (p.state == Idle && p.speed > 0.5f) {
                to = Walk;
            } else if (p.state == Walk && p.running) {
                // Running becomes true at k = 61, the same frame the speed first passes 0.5, so an
                // idle object goes to Walk at 61 and reaches Run at 62.
                to = Run;
            } else if (p.state == Walk && p.speed < 0.1f) {
                to = Idle;
            } else if (p.state == Run && !p.running) {
                // Run has no direct way to Idle. At k = 100 running ends while the speed is still
                // 0.83, so the object walks until the speed drops to 0 at k = 120.
                to = Walk;
            } else if (p.state == Hit && p.time / length[Hit] >= 1) {
                // Exit time 1 means the full length: 0.4 s at 60 frames a second, or about 24
                // frames after entering Hit.
                to = Idle;
            }
            if (to >= 0) {
                p.state = to;
                // Time counts from entry to the state, which the exit test of Hit relies on. In
                // the looping states it simply grows past the length, since no transition out of
                // them looks at it.
                p.time = 0;
            }
        }
        // Exposes the array to the optimizer as used, so the state updates are not thrown away.
        benchmark::DoNotOptimize(ps.data());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_Anim_Clips)->Apply(Configure);
BENCHMARK(BM_Anim_CurvesDirect)->Apply(Configure);
BENCHMARK(BM_Anim_Animators)->Apply(Configure);
BENCHMARK(BM_Anim_AnimatorsByName)->Apply(Configure);
BENCHMARK(BM_Anim_TransitionLoop)->Apply(Configure);

}  // namespace bench
