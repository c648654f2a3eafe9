/*
 * Passes the setup to the sensor and then the utility registration, registering no class directly.
 */
#include "game/monsters/register.h"

#include "game/monsters/sensors/register.h"
#include "game/monsters/utility/register.h"

namespace game {

void RegisterMonsters(engine::Setup& s) {
    RegisterSensors(s);
    RegisterMonsterUtility(s);
}

}  // namespace game
