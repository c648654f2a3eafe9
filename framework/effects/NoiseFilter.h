#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The picture-noise camera filter: grain and scratches over the whole picture.
class NoiseFilter : public CameraEffect {
  public:
    float grainIntensity = 0.5f;
    float scratchIntensity = 0.3f;

    static void Describe(engine::ClassBuilder<NoiseFilter>& c);
};

}  // namespace framework
