/*
 * Enters the health, regeneration and animation classes in the setup's class registry; Regenerator
 * heals the Destructable it finds on its own object.
 */
#include "game/monsters/decorations/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/monsters/decorations/Destructable.h"
#include "game/monsters/decorations/MonsterAnimatorController.h"

namespace game {

void RegisterDecorations(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<Decorations::Destructable>();
    r.Register<Decorations::Regenerator>();
    r.Register<Decorations::MonsterAnimatorController>();
}

}  // namespace game
