/*
 * Teaches the asset database to load "skins" entries: the callback wraps what ReadSkin returns in
 * a GUISkinAsset. A SceneError passes through to the database, and the unique_ptr frees the
 * unfinished asset.
 */
#include "engine/skins/register.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Setup.h"
#include "engine/scene/Assets.h"
#include "engine/skins/GUISkinAsset.h"

namespace engine {

void RegisterSkins(Setup& s) {
    // Returns before the asset database is looked up.
    if (!s.running()) return;
    s.services().Get<AssetDatabase>().RegisterKind("skins", {},
                                                   [](const nlohmann::json& j, AssetDatabase&) {
                                                       auto a = std::make_unique<GUISkinAsset>();
                                                       a->skin = ReadSkin(j);
                                                       return std::unique_ptr<Asset>(std::move(a));
                                                   });
}

}  // namespace engine
