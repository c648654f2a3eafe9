/*
 * Enters the component classes for level completion, death and the ending in the registry it is
 * given. RegisterFlow calls it after entering its own classes.
 */
#include "engine/reflect/Registry.h"
#include "game/flow/CompletionRegister.h"
#include "game/flow/DeadLevel.h"
#include "game/flow/DeadLevel2Sinema.h"
#include "game/flow/DeathScene.h"
#include "game/flow/LeWin2.h"
#include "game/flow/LevelCompletion.h"
#include "game/flow/LevelWin9L.h"
#include "game/flow/LevelWinIIDoor.h"
#include "game/flow/MonstrDead.h"
#include "game/flow/MonstrEND.h"
#include "game/flow/TheEND.h"
#include "game/flow/TheENDLL11.h"

namespace game {

// Depends on the registry alone and not on the setup, so the caller decides which registry is
// filled.
void RegisterCompletionClasses(engine::ClassRegistry& r) {
    r.Register<LevelWinStart>();
    r.Register<LevelWin1II>();
    r.Register<LWIIURII>();
    r.Register<LevelWinS_1>();
    r.Register<ENDL3>();
    r.Register<ENDLevel4>();
    r.Register<LevelWin2>();
    r.Register<LevelWinL3>();
    r.Register<WinLevelR2_5>();
    r.Register<ENDLevel6Z>();
    r.Register<LevelWinL4>();
    r.Register<LevelWinLL7>();
    r.Register<TVWin>();
    r.Register<LevelWin1>();
    r.Register<LevelWin9L>();
    // Not the same class as TheEND below; each has its own header and needs its own entry.
    r.Register<TheENDLL11>();

    r.Register<DeadLevel>();
    r.Register<ExitLevel>();
    r.Register<PauseDeadL>();
    r.Register<LL10Pause>();
    r.Register<ToucjDead>();
    r.Register<DeadLevel2Sinema>();
    r.Register<DeadLevel2SPicap>();
    r.Register<TheEND>();

    // LeWin2 and LevelWin2 above are different classes despite their close names, so both entries
    // are needed.
    r.Register<LeWin2>();
    r.Register<LevelWinIIDoor>();
    r.Register<MonstrEND>();
    r.Register<MonstrDead>();
}

}  // namespace game
