// A broadcast by name to an object with 10 components against a direct call of the method.
#include "bench/BenchSupport.h"
#include "engine/Engine.h"

namespace bench {

struct Pinged : engine::Behaviour {
    float total = 0;
    uint64_t calls = 0;
    void Ping(float v) {
        total += v;
        ++calls;
    }
    static void Describe(engine::ClassBuilder<Pinged>& c) { c.method("Ping", &Pinged::Ping); }
};

// Components with methods of other names, so the look-up has something to pass over.
struct Bystander : engine::Behaviour {
    int hits = 0;
    void Open() { ++hits; }
    void Close() { --hits; }
    void Damage(float) { ++hits; }
    static void Describe(engine::ClassBuilder<Bystander>& c) {
        c.field("hits", &Bystander::hits)
            .method("Open", &Bystander::Open)
            .method("Close", &Bystander::Close)
            .method("Damage", &Bystander::Damage);
    }
};

// The Transform, 8 bystanders, then the receiver last: the broadcast looks at all ten.
static engine::GameObject& MakeTarget(engine::World& w, Pinged*& receiver) {
    engine::GameObject& go = w.Create("Target");
    for (int i = 0; i < 8; ++i) go.Add<Bystander>();
    receiver = &go.Add<Pinged>();
    return go;
}

static void BM_Message_Direct(benchmark::State& state) {
    engine::Application app;
    Pinged* receiver = nullptr;
    MakeTarget(app.world(), receiver);
    for (auto _ : state) {
        Pinged* r = receiver;
        benchmark::DoNotOptimize(r);  // a call through a pointer the compiler cannot see through
        r->Ping(1.f);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(receiver->total);
}
BENCHMARK(BM_Message_Direct)->Apply(Configure)->Unit(benchmark::kNanosecond);

static void BM_Message_SendMessage(benchmark::State& state) {
    engine::Application app;
    Pinged* receiver = nullptr;
    engine::GameObject& go = MakeTarget(app.world(), receiver);
    if (go.components().size() != 10) state.SkipWithError("the target does not have 10 components");
    for (auto _ : state) {
        go.SendMessage("Ping", engine::Value(1.f), engine::SendMessageOptions::DontRequireReceiver);
    }
    if (receiver->calls != static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("the broadcast did not reach the receiver");
    benchmark::DoNotOptimize(receiver->total);
}
BENCHMARK(BM_Message_SendMessage)->Apply(Configure)->Unit(benchmark::kNanosecond);

}  // namespace bench
