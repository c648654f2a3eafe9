#include "game/monsters/register.h"

#include "game/monsters/sensors/register.h"

namespace game {

void RegisterMonsters(engine::Setup& s) {
    RegisterSensors(s);
}

}  // namespace game
