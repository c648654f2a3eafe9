/*
 * Enters the waypoint and monster behaviour classes in the class registry of the setup it is
 * given.
 */
#include "game/monsters/ai/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/monsters/ai/MonsterAI.h"
#include "game/monsters/ai/Waypoint.h"

namespace game {

void RegisterMonsterAI(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<AI::Waypoint>();
    r.Register<AI::MonsterAI>();
}

}  // namespace game
