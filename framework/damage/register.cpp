/*
 * Adds the damage record, the player's health handler and the object switch to the setup's class
 * registry, with no service or frame step.
 */
#include "framework/damage/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/damage/DamageData.h"
#include "framework/damage/DamageHandler.h"
#include "framework/damage/ObjectSwitch.h"

namespace framework {

void RegisterDamage(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<DamageData>();
    r.Register<DamageHandler>();
    r.Register<ObjectSwitch>();
}

}  // namespace framework
