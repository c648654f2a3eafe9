#include "game/flow/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/flow/BackKey.h"
#include "game/flow/CompletionRegister.h"
#include "game/flow/Continue.h"
#include "game/flow/ContinueLoad.h"
#include "game/flow/Ex.h"
#include "game/flow/ExitGame.h"
#include "game/flow/FadeInOut.h"
#include "game/flow/FirstStartLanguage.h"
#include "game/flow/LevelWriter.h"
#include "game/flow/LoadScene.h"
#include "game/flow/MenuTap.h"
#include "game/flow/RUSENG.h"
#include "game/flow/StartButton.h"
#include "game/flow/StartLoad.h"
#include "game/flow/TimedLoader.h"

namespace game {

void RegisterFlow(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // The shared fade starts every run covered, lightening at 0.3.
    r.Register<FadeInOut>("FadeInOut");
    r.AddStaticReset([] { FadeInOut::ResetShared(); });

    r.Register<Level1Con>("Level1Con");
    r.Register<PreffNast>("PreffNast");
    r.Register<Level2Com>("Level2Com");
    r.Register<PrefLevel2>("PrefLevel2");
    r.Register<Level3Com>("Level3Com");
    r.Register<DayDownPreff>("DayDownPreff");
    r.Register<Level4Con>("Level4Con");
    r.Register<PrefLevel3>("PrefLevel3");
    r.Register<Level5Con>("Level5Con");
    r.Register<PrefLevel4>("PrefLevel4");
    r.Register<Level6Con>("Level6Con");
    r.Register<PreffLevel5>("PreffLevel5");
    r.Register<Level7Con>("Level7Con");
    r.Register<PrefLevel6>("PrefLevel6");
    r.Register<Level8Con>("Level8Con");
    r.Register<PrefLevel7>("PrefLevel7");
    r.Register<Level9Con>("Level9Con");
    r.Register<PrefSinema>("PrefSinema");
    r.Register<Level10Con>("Level10Con");
    r.Register<Level11Con>("Level11Con");

    r.Register<ContinueLoad>("ContinueLoad");
    r.Register<LoadLevelN>("LoadLevelN");
    r.Register<DeadLevelE>("DeadLevelE");
    r.Register<LoadDayDow>("LoadDayDow");
    r.Register<LoadDeltaTime>("LoadDeltaTime");
    r.Register<LLLLI>("LLLLI");
    r.Register<LoadMainMenuG>("LoadMainMenuG");
    r.Register<LoadScene>("LoadScene");

    r.Register<StartLoad>("StartLoad");
    r.Register<StartButton>("StartButton");
    r.Register<Continue>("Continue");
    r.Register<ContinueTouch>("ContinueTouch");
    r.Register<ContinueYes>("ContinueYes");
    r.Register<ContinueNot>("ContinueNot");
    r.Register<ExitGame>("ExitGame");
    r.Register<ExitAndroidGame>("ExitAndroidGame");
    r.Register<ReturnMenu>("ReturnMenu");
    r.Register<BackHardAndroid>("BackHardAndroid");
    r.Register<Ex>("Ex");

    r.Register<RUSLEN>("RUSLEN");
    r.Register<ENGLEN>("ENGLEN");
    r.Register<PORLEN>("PORLEN");
    r.Register<TURLEN>("TURLEN");
    r.Register<RUSENG>("RUSENG");

    RegisterCompletionClasses(r);
}

}  // namespace game
