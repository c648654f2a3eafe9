#include "engine/reflect/Registry.h"
#include "framework/damage/DamageData.h"
#include "framework/damage/DamageHandler.h"
#include "framework/damage/DamageRegister.h"
#include "framework/damage/ObjectSwitch.h"

namespace framework {

void RegisterDamageClasses(engine::ClassRegistry& r) {
    r.Register<DamageData>();
    r.Register<DamageHandler>();
    r.Register<ObjectSwitch>();
}

}  // namespace framework
