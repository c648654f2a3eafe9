#include "game/haunted/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/haunted/DollSwaps.h"

namespace game {

void RegisterHaunted(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<KuklaONOFF>();
    r.Register<RebenokRUUN>();
}

}  // namespace game
