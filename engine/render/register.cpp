#include "engine/render/register.h"

#include <nlohmann/json.hpp>

#include "engine/core/Setup.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRender.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {

using nlohmann::json;

namespace {
void RegisterAssetKinds(AssetDatabase& db) {
    db.RegisterKind("textures", {}, [](const json& j, AssetDatabase&) {
        auto t = std::make_unique<Texture>();
        if (j.contains("size")) {
            t->width = j["size"].at(0).get<int>();
            t->height = j["size"].at(1).get<int>();
        }
        return std::unique_ptr<Asset>(std::move(t));
    });
    db.RegisterKind("sprites", {"textures"}, [](const json& j, AssetDatabase& db) {
        auto s = std::make_unique<Sprite>();
        if (j.contains("texture")) {
            auto n = j["texture"].get<std::string>();
            s->texture = db.Find<Texture>(n);
            if (!s->texture) throw SceneError("no texture named \"" + n + "\"");
        }
        if (j.contains("rect"))
            s->rect = {j["rect"].at(0).get<float>(), j["rect"].at(1).get<float>(),
                       j["rect"].at(2).get<float>(), j["rect"].at(3).get<float>()};
        return std::unique_ptr<Asset>(std::move(s));
    });
}
}  // namespace

void RegisterRender(Setup& s) {
    s.classes.Register<Camera>();
    if (!s.running()) return;
    Services& sv = s.services();
    sv.Emplace<ScreenState>();
    sv.Emplace<QualityState>();
    sv.Emplace<ShaderKeywords>();
    sv.Provide<RenderDevice>(sv.Emplace<NullRenderDevice>());
    RegisterAssetKinds(sv.Get<AssetDatabase>());
    Runtime& run = s.runtime();
    s.frame().Add(FramePhase::Render, 0, "cameras",
                  [&run] { RenderCameras(run.world(), run.Get<RenderDevice>()); });
}

}  // namespace engine
