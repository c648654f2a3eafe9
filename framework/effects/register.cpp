/*
 * Adds six camera effects to the setup's class registry. Blur, night vision and noise appear here
 * but not in RegisterEffectsAndLookClasses, which adds the look control instead.
 */
#include "framework/effects/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/effects/BloomOptimized.h"
#include "framework/effects/Blur.h"
#include "framework/effects/ColorGlowFilter.h"
#include "framework/effects/NightVisionFilter.h"
#include "framework/effects/NoiseFilter.h"
#include "framework/effects/VideoTapeFilter.h"

namespace framework {

void RegisterEffects(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<BloomOptimized>();
    r.Register<Blur>();
    r.Register<ColorGlowFilter>();
    r.Register<NightVisionFilter>();
    r.Register<NoiseFilter>();
    r.Register<VideoTapeFilter>();
}

}  // namespace framework
