/*
 * Exposes the two blur settings to the class description by name.
 */
#include "framework/effects/Blur.h"

namespace framework {

void Blur::Describe(engine::ClassBuilder<Blur>& c) {
    c.field("iterations", &Blur::iterations).field("blurSpread", &Blur::blurSpread);
}

}  // namespace framework
