/*
 * Gathers the registration of the game's flow classes behind one call. RegisterFlow first enters
 * the classes it names itself, then hands over to the completion, options and saves registration.
 * The completion and options steps fill the same registry as the direct entries, although one
 * receives the registry and the other the whole setup.
 */
#include "game/flow/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/flow/BackKey.h"
#include "game/flow/CompletionRegister.h"
#include "game/flow/Continue.h"
#include "game/flow/ContinueLoad.h"
#include "game/flow/Ex.h"
#include "game/flow/ExitGame.h"
#include "game/flow/FirstStartLanguage.h"
#include "game/flow/LevelWriter.h"
#include "game/flow/LoadScene.h"
#include "game/flow/MenuTap.h"
#include "game/flow/RUSENG.h"
#include "game/flow/StartButton.h"
#include "game/flow/StartLoad.h"
#include "game/flow/TimedLoader.h"
#include "game/flow/options/register.h"
#include "game/flow/saves/register.h"
#include "game/flow/shared/FadeInOut.h"

namespace game {

// The engine namespace is not opened in this file, so engine types are written in full, while
// component names such as Continue are looked up in game directly.
void RegisterFlow(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // The shared fade starts every run covered, lightening at 0.3.
    r.Register<FadeInOut>();

    // Registration goes by type: the class is the template argument and no object is passed, so
    // each class needs a line of its own.
    r.Register<Level1Con>();
    r.Register<PreffNast>();
    r.Register<Level2Com>();
    r.Register<PrefLevel2>();
    r.Register<Level3Com>();
    r.Register<DayDownPreff>();
    r.Register<Level4Con>();
    r.Register<PrefLevel3>();
    r.Register<Level5Con>();
    r.Register<PrefLevel4>();
    r.Register<Level6Con>();
    r.Register<PreffLevel5>();
    r.Register<Level7Con>();
    r.Register<PrefLevel6>();
    r.Register<Level8Con>();
    r.Register<PrefLevel7>();
    r.Register<Level9Con>();
    r.Register<PrefSinema>();
    r.Register<Level10Con>();
    r.Register<Level11Con>();

    r.Register<ContinueLoad>();
    r.Register<LoadLevelN>();
    r.Register<DeadLevelE>();
    r.Register<LoadDayDow>();
    r.Register<LoadDeltaTime>();
    r.Register<LLLLI>();
    r.Register<LoadMainMenuG>();
    r.Register<LoadScene>();

    r.Register<StartLoad>();
    r.Register<StartButton>();
    r.Register<Continue>();
    r.Register<ContinueTouch>();
    r.Register<ContinueYes>();
    r.Register<ContinueNot>();
    r.Register<ExitGame>();
    r.Register<ExitAndroidGame>();
    r.Register<ReturnMenu>();
    r.Register<BackHardAndroid>();
    r.Register<Ex>();

    // These are separate types from RUSO, ENGO, PORO and TURO, the menu's language options, which
    // RegisterOptions enters further down.
    r.Register<RUSLEN>();
    r.Register<ENGLEN>();
    r.Register<PORLEN>();
    r.Register<TURLEN>();
    r.Register<RUSENG>();

    // Needs only the registry, unlike the two calls after it, which take the whole setup.
    RegisterCompletionClasses(r);
    // Reads the registry from the setup again and so adds to the one that r refers to.
    RegisterOptions(s);
    RegisterSaves(s);
}

}  // namespace game
