#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture.
class Sprite : public Asset {
  public:
    Ref<Texture> texture;
    Rect rect;
};

}  // namespace engine
