/*
 * Exposes the night-vision tint, brightness and vignette to the class description under their
 * member names.
 */
#include "framework/effects/NightVisionFilter.h"

namespace framework {

void NightVisionFilter::Describe(engine::ClassBuilder<NightVisionFilter>& c) {
    c.field("tint", &NightVisionFilter::tint)
        .field("brightness", &NightVisionFilter::brightness)
        .field("vignette", &NightVisionFilter::vignette);
}

}  // namespace framework
