#pragma once

#include "engine/render/Pixels.h"
#include "engine/scene/Asset.h"

namespace engine {

// An image asset: its size in pixels.
class Texture : public Asset {
  public:
    int width = 0, height = 0;
    // A texture made while the game runs (a photo) holds its pixels; one of assets.json has none.
    Pixels pixels;
    // Whoever changes `pixels` after the texture was first drawn bumps this, so the window
    // uploads them again (a new size or a new buffer is noticed without it).
    uint64_t revision = 0;
};

}  // namespace engine
