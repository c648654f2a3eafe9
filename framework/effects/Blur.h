#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The blur image effect: the whole picture goes soft, as when the player is dizzy.
class Blur : public CameraEffect {
  public:
    int iterations = 3;
    float blurSpread = 0.6f;

    static void Describe(engine::ClassBuilder<Blur>& c);
};

}  // namespace framework
