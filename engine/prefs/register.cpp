#include "engine/prefs/register.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Setup.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

void RegisterPrefs(Setup& s) {
    if (!s.running()) return;
    Runtime& run = s.runtime();
    // The store is opened when the game first asks for it.
    s.services().Factory<PrefStore>([&run] {
        return std::make_unique<PrefStore>(run.Get<DataFolder>().path / "prefs.sqlite");
    });
    // An orderly quit flushes what was written.
    s.frame().Add(FramePhase::EndOfFrame, 2000, "prefs.flushOnQuit", [&run] {
        if (!run.quitRequested()) return;
        if (auto* store = run.TryGet<PrefStore>()) store->Save();
    });
}

}  // namespace engine
