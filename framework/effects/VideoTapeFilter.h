#pragma once
#include "framework/effects/CameraEffect.h"

namespace framework {

// The video-tape (VHS) camera filter: scan lines, colour bleeding and tape jitter.
class VideoTapeFilter : public CameraEffect {
  public:
    float intensity = 1;
    float jitter = 0.5f;

    static void Describe(engine::ClassBuilder<VideoTapeFilter>& c);
};

}  // namespace framework
