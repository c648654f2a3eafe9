#include "framework/register.h"

#include "engine/reflect/Registry.h"
#include "framework/damage/DamageRegister.h"
#include "framework/effects/EffectsRegister.h"
#include "framework/player/FirstPersonController.h"

namespace framework {

void RegisterFrameworkClasses(engine::ClassRegistry& r) {
    r.Register<FirstPersonController>();
    RegisterDamageClasses(r);
    RegisterEffectsAndLookClasses(r);
}

}  // namespace framework
