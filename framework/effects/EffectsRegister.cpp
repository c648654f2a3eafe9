#include "framework/effects/EffectsRegister.h"

#include "engine/reflect/Registry.h"
#include "framework/effects/BloomOptimized.h"
#include "framework/effects/ColorGlowFilter.h"
#include "framework/effects/VideoTapeFilter.h"
#include "framework/look/TouchLook.h"

namespace framework {

void RegisterEffectsAndLookClasses(engine::ClassRegistry& r) {
    r.Register<BloomOptimized>("BloomOptimized");
    r.Register<ColorGlowFilter>("ColorGlowFilter");
    r.Register<VideoTapeFilter>("VideoTapeFilter");
    r.Register<TouchLook>("TouchLook");
}

}  // namespace framework
