/*
 * Exposes the grain and scratch strengths, two separate settings, to the class description.
 */
#include "framework/effects/NoiseFilter.h"

namespace framework {

void NoiseFilter::Describe(engine::ClassBuilder<NoiseFilter>& c) {
    c.field("grainIntensity", &NoiseFilter::grainIntensity)
        .field("scratchIntensity", &NoiseFilter::scratchIntensity);
}

}  // namespace framework
