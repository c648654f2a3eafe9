// assets.json: sound clips, textures and the sprites that refer to them.
#include "FuzzSupport.h"
#include "engine/reflect/FieldIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    try {
        engine::AssetDatabase db;
        db.LoadText(fuzz::Text(data, size), "assets.json");
    } catch (const engine::SceneError&) {
    }
    fuzz::Forget();
    return 0;
}
