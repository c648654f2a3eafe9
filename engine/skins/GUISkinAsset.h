#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/gui/GUISkin.h"
#include "engine/scene/Asset.h"

namespace engine {

// An overlay skin of assets.json (section "skins"): what a scene field of a component names,
// as it names a sprite or a material. The overlay itself only knows the plain `GUISkin` it holds.
class GUISkinAsset : public Asset {
  public:
    GUISkin skin;
};

// One entry of "skins" (its "name" aside). What it leaves out is the default skin's; a state of
// a style it leaves out looks like that style's normal state. Throws SceneError naming the
// field at fault ("label.normal.textColor").
GUISkin ReadSkin(const nlohmann::json& entry);

// Makes the skin the overlay's current one for the running component's pass; an empty link
// draws with the default skin.
void UseSkin(const Ref<GUISkinAsset>& skin);

}  // namespace engine
