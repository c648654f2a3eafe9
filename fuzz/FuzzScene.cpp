// A scene file through everything `check` does with it: parsing, building the objects and their
// components, resolving links, and the nav mesh's bounds.
#include "FuzzSupport.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Application& app = fuzz::App();
    try {
        auto built = engine::BuildSceneFromText(std::string(fuzz::Text(data, size)), "fuzz.json",
                                                "Fuzz", app.Get<engine::AssetDatabase>(),
                                                app.Get<engine::Project>());
        std::vector<engine::NavMeshSource*> sources;
        for (auto& obj : built->objects)
            for (auto* s : obj->GetComponents<engine::NavMeshSource>()) sources.push_back(s);
        engine::NavWorld::CheckSources(
            sources, engine::NavBuildSettings::FromSceneSettings(built->settings));
    } catch (const engine::SceneError&) {
        // The named error `check` prints: what bad input must get.
    }
    fuzz::Forget();
    return 0;
}
