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

void RegisterCompletionClasses(engine::ClassRegistry& r) {
    r.Register<LevelWinStart>("LevelWinStart");
    r.Register<LevelWin1II>("LevelWin1II");
    r.Register<LWIIURII>("LWIIURII");
    r.Register<LevelWinS_1>("LevelWinS_1");
    r.Register<ENDL3>("ENDL3");
    r.Register<ENDLevel4>("ENDLevel4");
    r.Register<LevelWin2>("LevelWin2");
    r.Register<LevelWinL3>("LevelWinL3");
    r.Register<WinLevelR2_5>("WinLevelR2_5");
    r.Register<ENDLevel6Z>("ENDLevel6Z");
    r.Register<LevelWinL4>("LevelWinL4");
    r.Register<LevelWinLL7>("LevelWinLL7");
    r.Register<TVWin>("TVWin");
    r.Register<LevelWin1>("LevelWin1");
    r.Register<LevelWin9L>("LevelWin9L");
    r.Register<TheENDLL11>("TheENDLL11");

    r.Register<DeadLevel>("DeadLevel");
    r.Register<ExitLevel>("ExitLevel");
    r.Register<PauseDeadL>("PauseDeadL");
    r.Register<LL10Pause>("LL10Pause");
    r.Register<ToucjDead>("ToucjDead");
    r.Register<DeadLevel2Sinema>("DeadLevel2Sinema");
    r.Register<DeadLevel2SPicap>("DeadLevel2SPicap");
    r.Register<TheEND>("TheEND");

    r.Register<LeWin2>("LeWin2");
    r.Register<LevelWinIIDoor>("LevelWinIIDoor");
    r.Register<MonstrEND>("MonstrEND");
    r.Register<MonstrDead>("MonstrDead");
}

}  // namespace game
