/*
 * Adds three camera effects and the touch-look control to a class registry passed in directly,
 * where RegisterEffects takes a whole setup.
 */
#include "framework/effects/EffectsRegister.h"

#include "engine/reflect/Registry.h"
#include "framework/effects/BloomOptimized.h"
#include "framework/effects/ColorGlowFilter.h"
#include "framework/effects/VideoTapeFilter.h"
#include "framework/look/TouchLook.h"

namespace framework {

void RegisterEffectsAndLookClasses(engine::ClassRegistry& r) {
    r.Register<BloomOptimized>();
    r.Register<ColorGlowFilter>();
    r.Register<VideoTapeFilter>();
    r.Register<TouchLook>();
}

}  // namespace framework
