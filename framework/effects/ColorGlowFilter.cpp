/*
 * Exposes the glow's colour and strength to the class description by name.
 */
#include "framework/effects/ColorGlowFilter.h"

namespace framework {

void ColorGlowFilter::Describe(engine::ClassBuilder<ColorGlowFilter>& c) {
    c.field("glowColor", &ColorGlowFilter::glowColor)
        .field("intensity", &ColorGlowFilter::intensity);
}

}  // namespace framework
