// Loading a generated scene of 10,000 objects with three components each, against parsing the
// same text with nlohmann::json alone.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"

namespace bench {

// Generates one large scene text and times three ways of consuming it: parsing with the JSON
// tree's teardown left out, parsing with it, and building the engine's scene. All of them read the
// same cached string and report items and bytes from the same counts, so their rates compare
// directly. The field names BenchProp describes, the name it is registered under and the tag and
// layer in BenchProject must agree with what the generator writes.
constexpr int kObjects = 10000;

// A component with one field of each common kind.
struct BenchProp : engine::Behaviour {
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Vec3 offset;
    engine::Ref<engine::GameObject> link;

    static void Describe(engine::ClassBuilder<BenchProp>& c) {
        c.field("speed", &BenchProp::speed)
            .field("count", &BenchProp::count)
            .field("label", &BenchProp::label)
            .field("offset", &BenchProp::offset)
            .field("link", &BenchProp::link);
    }
};

// Built on the first call and kept for the rest of the program, so callers may hold the reference
// and generation stays outside the timed loops.
static const std::string& SceneText() {
    static const std::string text = [] {
        std::string s = "// generated for the scene loading benchmark\n{ \"objects\": [\n";
        // The views may point into temporary strings from to_string, because those live until the
        // whole add call has finished.
        auto add = [&s](std::initializer_list<std::string_view> parts) {
            for (std::string_view p : parts) s.append(p);
        };
        for (int i = 0; i < kObjects; ++i) {
            const std::string n = std::to_string(i);
            // Object 0 links to o1, which has not been read yet at that point, and the last one,
            // 9999, wraps round to o0.
            const std::string link = std::to_string((i + 1) % kObjects);  // a later object
            // Objects lie on a 100 by 100 grid: object 1234 gets x = 34 and z = 12. The comma is
            // left out after the last object to keep the list valid.
            add({"  { \"id\": \"o",
                 n,
                 "\", \"name\": \"Prop ",
                 n,
                 "\", \"tag\": \"Untagged\", \"layer\": 0, \"active\": true,\n",
                 "    \"position\": [",
                 std::to_string(i % 100),
                 ", 0.5, ",
                 std::to_string(i / 100),
                 "], \"rotation\": [0, 90, 0], \"scale\": [1, 1, 1],\n",
                 "    \"components\": [\n",
                 "      { \"type\": \"BoxCollider\", \"size\": [1, 2, 0.1], \"center\": [0, 1, 0], "
                 "\"isTrigger\": false },\n",
                 "      { \"type\": \"AudioSource\", \"volume\": 0.8, \"pitch\": 1.25, \"loop\": "
                 "true, "
                 "\"playOnAwake\": false },\n",
                 "      { \"type\": \"BenchProp\", \"speed\": 2.5, \"count\": ",
                 n,
                 ", \"label\": \"prop number ",
                 n,
                 "\", \"offset\": [1, 2, 3], \"link\": \"o",
                 link,
                 "\" } ],\n",
                 "    \"children\": [] }",
                 i + 1 < kObjects ? ",\n" : "\n"});
        }
        s += "] }\n";
        return s;
    }();
    return text;
}

static engine::Project BenchProject() {
    engine::Project p;
    p.tags = {"Untagged"};
    p.layers[0] = "Default";
    return p;
}

static void BM_Scene_JsonParse(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        // The last two arguments make errors throw and comments be skipped; the text needs the
        // latter because it opens with a comment line.
        auto j = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(j);
        state.PauseTiming();  // tearing down is not loading
        { auto drop = std::move(j); }
        // The tree was moved into a block of its own so that it dies while the clock is stopped;
        // left in j, it would be freed at the end of the iteration with the clock running.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Scene_JsonParse)->Apply(Configure);

// What the engine's load also pays: the parse and the JSON tree's teardown.
static void BM_Scene_JsonParseAndDrop(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(j);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Scene_JsonParseAndDrop)->Apply(Configure);

static void BM_Scene_Build(benchmark::State& state) {
    engine::Application app;
    // Has to come before the first build, as the text names this component type in every object.
    engine::Registry().Register<BenchProp>("BenchProp");
    const engine::Project project = BenchProject();
    const std::string& text = SceneText();
    // One untimed build checks the object count and turns an exception into a reported error.
    // After SkipWithError the timed loop runs no iterations.
    try {
        auto check = engine::BuildSceneFromText(text, "bench.json", "Bench",
                                                app.Get<engine::AssetDatabase>(), project);
        if (check->objects.size() != static_cast<size_t>(kObjects))
            state.SkipWithError("the scene does not hold every object");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    for (auto _ : state) {
        auto scene = engine::BuildSceneFromText(text, "bench.json", "Bench",
                                                app.Get<engine::AssetDatabase>(), project);
        benchmark::DoNotOptimize(scene.get());
        // Only the finished scene's teardown is left out; whatever the build frees before
        // returning is still timed.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Scene_Build)->Apply(Configure);

}  // namespace bench
