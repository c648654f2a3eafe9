#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class ClassBuilder;

// Something shared by scenes and loaded from assets.json: clips, textures, shaders ...
class Asset : public Object {
  public:
    std::string kind;  // "audio", "animation", "texture" ...
};

}  // namespace engine
