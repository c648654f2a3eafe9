/*
 * Adds the first-person camera class to the setup's class registry, with no service or frame step.
 */
#include "framework/camera/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/camera/FirstPersonCamera.h"

namespace framework {

void RegisterCamera(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<FirstPersonCamera>();
}

}  // namespace framework
