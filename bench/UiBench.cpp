// One UI frame: laying out a canvas of 500 graphics (20 panels of 24 elements each, 20 of them
// with a button) and hit-testing 16 pointer positions against it, against the same rectangle
// arithmetic and the same hit tests done on a flat array of anchors. Reported, with no goal:
// the engine side walks the object tree and finds each object's components, the baseline does
// not.
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"

namespace bench {

namespace {

// Compares two ways of placing and hit-testing the same element table. MakeLayouts and Probes
// supply both benchmarks with the same input, so the only difference between them is how the work
// is done. BM_Ui_FlatRects runs Place over the table in order and scans the rectangles itself.
// BM_Ui_Frame first turns the table into game objects, outside the timed loop, then times the UI
// system's layout and hit tests. Both depend on a panel standing before its children in the table.
constexpr int kPanels = 20, kPerPanel = 24;  // 20 + 480 = 500 graphics
constexpr float kW = 1280, kH = 720;
constexpr int kProbes = 16;

struct ElementLayout {
    // An index into the same vector, smaller than the element's own index, because the panel is
    // pushed before its children.
    int parent;  // -1: the canvas
    engine::Vec2 anchorMin, anchorMax, pivot, pos, size;
};

std::vector<ElementLayout> MakeLayouts() {
    std::vector<ElementLayout> s;
    for (int p = 0; p < kPanels; ++p) {
        // Taken before the push, so it is the panel's own index: panel p lands at 25 * p, with its
        // children in the 24 slots after it.
        int panel = static_cast<int>(s.size());
        float col = static_cast<float>(p % 5), row = static_cast<float>(p / 5);
        s.push_back({-1, {0, 0}, {0, 0}, {0, 0}, {10 + col * 155, 10 + row * 145}, {150, 140}});
        for (int e = 0; e < kPerPanel; ++e) {
            float c = static_cast<float>(e % 4), r = static_cast<float>(e / 4);
            // Each child is anchored to one cell of a 4 by 6 grid over its panel. The size of -4
            // with a centred pivot shrinks it by 2 units on every side, so neighbours do not
            // touch.
            s.push_back({panel,
                         {c * 0.25f, r / 6},
                         {c * 0.25f + 0.25f, r / 6 + 1.f / 6},
                         {0.5f, 0.5f},
                         {0, 0},
                         {-4, -4}});
        }
    }
    return s;
}

std::vector<engine::Vec2> Probes() {
    std::vector<engine::Vec2> p;
    // The remainders keep every probe on the 1280 by 720 screen: probe 14 is at x = 1358 % 1280 =
    // 78 and y = 742 % 720 = 22.
    for (int i = 0; i < kProbes; ++i)
        p.push_back({static_cast<float>((i * 97) % 1280), static_cast<float>((i * 53) % 720)});
    return p;
}

// Anchors are fractions of the parent rectangle, while size and position are in canvas units and
// need the scale. At scale 1.6 the first panel becomes (16, 16, 240, 224); its first child spans a
// cell 60 wide, loses 4 * 1.6 and ends up 53.6 wide with its left edge at 19.2.
engine::Rect Place(const ElementLayout& s, const engine::Rect& p, float scale) {
    float minX = p.x + s.anchorMin.x * p.width, maxX = p.x + s.anchorMax.x * p.width;
    float minY = p.y + s.anchorMin.y * p.height, maxY = p.y + s.anchorMax.y * p.height;
    float w = (maxX - minX) + s.size.x * scale, h = (maxY - minY) + s.size.y * scale;
    float px = minX + (maxX - minX) * s.pivot.x + s.pos.x * scale;
    float py = minY + (maxY - minY) * s.pivot.y + s.pos.y * scale;
    return {px - s.pivot.x * w, py - s.pivot.y * h, w, h};
}

}  // namespace

static void BM_Ui_FlatRects(benchmark::State& state) {
    const std::vector<ElementLayout> layouts = MakeLayouts();
    const std::vector<engine::Vec2> probes = Probes();
    std::vector<engine::Rect> rects(layouts.size());
    int hits = 0;
    for (auto _ : state) {
        const float scale = 1.6f;  // 1280 wide over an 800 reference
        const engine::Rect screen{0, 0, kW, kH};
        // Must run in ascending order, since a child reads its panel's rectangle from this same
        // pass.
        for (size_t i = 0; i < layouts.size(); ++i)
            rects[i] =
                Place(layouts[i], layouts[i].parent < 0 ? screen : rects[layouts[i].parent], scale);
        for (engine::Vec2 p : probes)
            for (size_t i = rects.size(); i-- > 0;)
                if (rects[i].Contains(p)) {
                    hits += static_cast<int>(i);
                    break;
                }
        // Nothing else reads these results, so without this the optimiser could drop the work
        // being timed.
        benchmark::DoNotOptimize(rects.data());
        benchmark::DoNotOptimize(hits);
    }
    state.counters["elements"] = static_cast<double>(layouts.size());
}
BENCHMARK(BM_Ui_FlatRects)->Apply(Configure);

static void BM_Ui_Frame(benchmark::State& state) {
    engine::Application app;
    engine::Screen::SetSize(static_cast<int>(kW), static_cast<int>(kH));
    engine::World& world = app.world();
    auto& canvas = world.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const std::vector<ElementLayout> layouts = MakeLayouts();
    std::vector<engine::GameObject*> objs;
    for (size_t i = 0; i < layouts.size(); ++i) {
        const ElementLayout& s = layouts[i];
        auto& go = world.Create("E" + std::to_string(i));
        go.transform().SetParent(
            s.parent < 0 ? &canvas.transform() : &objs[static_cast<size_t>(s.parent)]->transform(),
            false);
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.anchorMin = s.anchorMin;
        rt.anchorMax = s.anchorMax;
        rt.pivot = s.pivot;
        rt.anchoredPosition = s.pos;
        rt.sizeDelta = s.size;
        go.AddComponent<engine::Image>();
        // Gives one button to each panel. The indices 1, 25, 49 ... 481 match, 21 in all, but 25
        // is itself a panel and is ruled out by the parent test, which leaves 20.
        if (s.parent >= 0 && i % 24 == 1) go.AddComponent<engine::Button>();
        objs.push_back(&go);
    }
    app.RunFrames(1);
    engine::UiSystem& ui = app.Get<engine::UiSystem>();
    const std::vector<engine::Vec2> probes = Probes();
    int hits = 0;
    for (auto _ : state) {
        ui.Layout(world, kW, kH);
        for (engine::Vec2 p : probes)
            if (const engine::UiElement* e = ui.HitTest(p)) {
                // Looks up the control on every hit and lets the answer change the sum, so the
                // lookup is part of the timed work.
                hits += engine::UiSystem::ControlOf(e->graphic->gameObject()) ? 2 : 1;
            }
        benchmark::DoNotOptimize(hits);
    }
    // A layout that skipped elements would be timed for less work than the baseline, so the run is
    // reported as an error instead.
    if (ui.elements().size() != layouts.size())
        state.SkipWithError("the layout did not place every element");
    state.counters["elements"] = static_cast<double>(ui.elements().size());
}
BENCHMARK(BM_Ui_Frame)->Apply(Configure);

}  // namespace bench
