#include "game/monsters/register.h"

#include "game/monsters/sensors/register.h"

namespace game {

void RegisterMonsterClasses(engine::ClassRegistry& r) {
    RegisterSensorClasses(r);
}

}  // namespace game
