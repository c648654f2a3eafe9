// The flush a scene switch now makes (the few prefs a scene changes, written durably) against
// the scene switch itself, on the shipped main menu.
#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/register.h"

namespace bench {

// A switch to the shipped main menu, without the flush: the store is not open.
static void BM_Scene_Switch(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Application app(engine::Application::Options{NT_CONTENT_DIR, {}});
    for (auto _ : state) {
        if (!app.Get<engine::SceneManager>().LoadNow("MainMenu"))
            state.SkipWithError("MainMenu did not load");
    }
}
BENCHMARK(BM_Scene_Switch)->Apply(Configure);

// What a switch adds: four changed prefs (a language choice) saved in one durable transaction.
static void BM_Prefs_SwitchFlush(benchmark::State& state) {
    engine::Application app;
    engine::PrefStore& store = app.Get<engine::PrefStore>();
    int n = 0;
    for (auto _ : state) {
        ++n;
        store.SetInt("LengSett", n);
        store.SetInt("NewLeng", n);
        store.SetInt("seting", n);
        store.SetInt("Sen", n);
        if (!store.Save()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_Prefs_SwitchFlush)->Apply(Configure);

}  // namespace bench
