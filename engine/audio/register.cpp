#include "engine/audio/register.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Setup.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"

namespace engine {

void RegisterAudio(Setup& s) {
    s.classes.Register<AudioSource>();
    s.classes.Register<AudioListener>();
    if (!s.running()) return;
    s.services().Emplace<AudioState>();
    s.services().Get<AssetDatabase>().RegisterKind(
        "audio", {}, [](const nlohmann::json& j, AssetDatabase&) {
            auto a = std::make_unique<AudioClip>();
            a->length = j.at("length").get<float>();
            if (a->length < 0) throw SceneError("length must not be negative");
            return std::unique_ptr<Asset>(std::move(a));
        });
}

}  // namespace engine
