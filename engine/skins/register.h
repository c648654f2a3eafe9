#pragma once

namespace engine {
class Setup;

// The "skins" section of assets.json: overlay skins as assets. It sits above both the asset
// database (engine/scene) and the overlay (engine/gui), which know nothing of each other.
void RegisterSkins(Setup& s);
}  // namespace engine
