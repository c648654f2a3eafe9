#include "game/register.h"

#include "engine/reflect/Registry.h"
#include "engine/register.h"
#include "framework/register.h"
#include "game/flow/options/OptionsRegister.h"
#include "game/monsters/register.h"

namespace game {

void RegisterGameClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineClasses();
    engine::ClassRegistry& r = engine::ClassRegistry::Get();
    framework::RegisterFrameworkClasses(r);
    RegisterFlowClasses(r);
    RegisterOptionsClasses(r);
    RegisterMonsterClasses(r);
}

}  // namespace game
