#include "game/monsters/utility/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/monsters/utility/RunAwayBehaviour.h"

namespace game {

void RegisterMonsterUtility(engine::Setup& s) {
    s.classes.Register<RunAwayBehaviour>();
}

}  // namespace game
