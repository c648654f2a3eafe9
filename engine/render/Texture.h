#pragma once

#include "engine/scene/Asset.h"

namespace engine {

// An image asset: its size in pixels.
class Texture : public Asset {
  public:
    int width = 0, height = 0;
};

}  // namespace engine
