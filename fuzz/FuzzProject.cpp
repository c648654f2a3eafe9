// project.json: the build list, tags, layers, axes, quality and screen.
#include "FuzzSupport.h"
#include "engine/reflect/FieldIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    try {
        engine::Project::FromText(fuzz::Text(data, size), "content");
    } catch (const engine::SceneError&) {
    }
    fuzz::Forget();
    return 0;
}
