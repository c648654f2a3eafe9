/*
 * Makes RandomClipPlayer known to the class registry, so it can be used by name.
 */
#include "framework/audio/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/audio/AudioUtility.h"

namespace framework {

void RegisterAudioUtility(engine::Setup& s) {
    s.classes.Register<RandomClipPlayer>();
}

}  // namespace framework
