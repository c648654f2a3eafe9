#include "game/options/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/options/GlobalSettings.h"
#include "game/options/GraphicsInitializator.h"
#include "game/options/LanguageOption.h"
#include "game/options/MouseLookPref.h"
#include "game/options/Options.h"
#include "game/options/OptionsPanelrootC.h"
#include "game/options/QallitySet.h"
#include "game/options/QualityButton.h"
#include "game/options/ResolAND.h"
#include "game/options/ResolAND1.h"
#include "game/options/SensivitiVibor.h"
#include "game/options/SettingsGlobal.h"

namespace game {

void RegisterOptions(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<GlobalSettingsG>("GlobalSettingsG");
    r.Register<GlobalSettingsL1>("GlobalSettingsL1");
    r.Register<GlobalSettingsLL>("GlobalSettingsLL");
    r.Register<GSDD>("GSDD");
    r.Register<SettingsGlobal>("SettingsGlobal");
    r.Register<GraphicsInitializator>("GraphicsInitializator");
    r.Register<ResolAND>("ResolAND");
    r.Register<ResolAND1>("ResolAND1");

    r.Register<Low>("Low");
    r.Register<Medium>("Medium");
    r.Register<High>("High");
    r.Register<Ultra>("Ultra");
    r.Register<QallitySet>("QallitySet");
    r.Register<MouseLookPref>("MouseLookPref");
    r.Register<SensivitiVibor>("SensivitiVibor");
    r.Register<RUSO>("RUSO");
    r.Register<ENGO>("ENGO");
    r.Register<PORO>("PORO");
    r.Register<TURO>("TURO");
    r.Register<Options>("Options");
    r.Register<OptionsPanelrootC>("OptionsPanelrootC");
}

}  // namespace game
