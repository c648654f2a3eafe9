#include "game/monsters/register.h"

#include "game/monsters/ai/register.h"
#include "game/monsters/decorations/register.h"
#include "game/monsters/sensors/register.h"
#include "game/monsters/utility/register.h"

namespace game {

void RegisterMonsters(engine::Setup& s) {
    RegisterSensors(s);
    RegisterDecorations(s);
    RegisterMonsterAI(s);
    RegisterMonsterUtility(s);
}

}  // namespace game
