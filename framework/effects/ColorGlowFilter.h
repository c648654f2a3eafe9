#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The colour-glow camera filter: a soft tinted glow over the whole picture.
class ColorGlowFilter : public CameraEffect {
  public:
    engine::Color glowColor{1, 1, 1, 1};
    float intensity = 0.5f;

    static void Describe(engine::ClassBuilder<ColorGlowFilter>& c);
};

}  // namespace framework
