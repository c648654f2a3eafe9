/*
 * Enters the small helper behaviours and the damage volumes into the setup object's class
 * registry.
 */
#include "game/monsters/utility/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/monsters/utility/Relays.h"
#include "game/monsters/utility/RunAwayBehaviour.h"
#include "game/monsters/utility/TriggerDamage.h"

namespace game {

void RegisterMonsterUtility(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // The relays share one template, but each tag makes a class of its own and so needs its own
    // registration.
    r.Register<Utility::Trigger>();
    r.Register<Utility::PlayerTrigger>();
    r.Register<Utility::PlayerCameraT>();
    r.Register<Utility::PlayerCameraTOFF>();
    r.Register<DelayedInvoker>();
    r.Register<TargetM>();
    r.Register<Trigger_Damage>();
    r.Register<Trigger_Damage1>();
    r.Register<RunAwayBehaviour>();
}

}  // namespace game
