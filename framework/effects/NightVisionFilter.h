#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The night-vision camera filter: a green, brightened picture with a soft vignette.
class NightVisionFilter : public CameraEffect {
  public:
    engine::Color tint{0.2f, 1, 0.3f, 1};
    float brightness = 2;
    float vignette = 0.4f;

    static void Describe(engine::ClassBuilder<NightVisionFilter>& c);
};

}  // namespace framework
