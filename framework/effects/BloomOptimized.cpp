/*
 * Exposes the bloom settings to the class description under their member names; the on and off
 * tracing comes from CameraEffect.
 */
#include "framework/effects/BloomOptimized.h"

namespace framework {

void BloomOptimized::Describe(engine::ClassBuilder<BloomOptimized>& c) {
    c.field("threshold", &BloomOptimized::threshold)
        .field("intensity", &BloomOptimized::intensity)
        .field("blurSize", &BloomOptimized::blurSize)
        .field("blurIterations", &BloomOptimized::blurIterations);
}

}  // namespace framework
