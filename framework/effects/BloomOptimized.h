#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The bloom image effect: bright parts of the picture bleed light into their surroundings.
class BloomOptimized : public CameraEffect {
  public:
    float threshold = 0.25f;  // brightness above which a pixel blooms
    float intensity = 0.75f;
    float blurSize = 1;
    int blurIterations = 1;

    static void Describe(engine::ClassBuilder<BloomOptimized>& c);
};

}  // namespace framework
