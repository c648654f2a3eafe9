#include "game/register.h"

#include "engine/reflect/Registry.h"
#include "engine/register.h"

namespace game {

void RegisterGameClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineClasses();
    engine::ClassRegistry& r = engine::ClassRegistry::Get();
    RegisterFlowClasses(r);
}

}  // namespace game
