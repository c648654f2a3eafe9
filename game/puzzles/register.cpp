/*
 * Adds the component classes of the lock puzzles and the electrics to the class registry of the
 * setup it is given. It creates no objects and keeps no state of its own.
 */
#include "game/puzzles/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/puzzles/BombDefusalLock.h"
#include "game/puzzles/Electrics.h"
#include "game/puzzles/FusionBOXL4.h"
#include "game/puzzles/LockCompanions.h"
#include "game/puzzles/LockContainer.h"
#include "game/puzzles/SafeCrackLock.h"

namespace game {

void RegisterPuzzles(engine::Setup& s) {
    // A reference, so the classes land in the setup's registry and not in a copy. A new puzzle
    // component needs its own line below.
    engine::ClassRegistry& r = s.classes;
    r.Register<ActivateFunctions>();
    r.Register<FailFunctions>();
    r.Register<LockContainer>();

    r.Register<SafeCrackLock>();
    r.Register<LockCamera>();
    r.Register<LockDestroyObject>();
    r.Register<LockEffects>();
    r.Register<LockEffect>();
    r.Register<Inventory>();
    r.Register<LockInventory>();
    r.Register<LockSplat>();

    r.Register<Plugs>();
    r.Register<BombDefusalLock>();

    r.Register<FusionBOXL4>();

    r.Register<RubilnikLevel_3>();
    r.Register<RubilnikTokONOFF>();
    r.Register<DoskaLevel8>();
    r.Register<QestCodeLS1>();
    r.Register<ElectricLevel1>();
    r.Register<ElectricQestL2>();
    r.Register<Level4_Electric>();
    r.Register<DoskiVzriv>();
}

}  // namespace game
