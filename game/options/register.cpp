/*
 * Enters the option classes into the class registry it is given, one call per class, with no other
 * work.
 */
#include "engine/reflect/Registry.h"
#include "game/options/GlobalSettings.h"
#include "game/options/GraphicsInitializator.h"
#include "game/options/LanguageOption.h"
#include "game/options/MouseLookPref.h"
#include "game/options/Options.h"
#include "game/options/OptionsPanelrootC.h"
#include "game/options/OptionsRegister.h"
#include "game/options/QallitySet.h"
#include "game/options/QualityButton.h"
#include "game/options/ResolAND.h"
#include "game/options/ResolAND1.h"
#include "game/options/SensivitiVibor.h"
#include "game/options/SettingsGlobal.h"

namespace game {

// Takes the registry itself rather than the setup object, so the caller picks it out. A new option
// class needs a line here besides its include.
void RegisterOptionsClasses(engine::ClassRegistry& r) {
    r.Register<GlobalSettingsG>();
    r.Register<GlobalSettingsL1>();
    r.Register<GlobalSettingsLL>();
    r.Register<GSDD>();
    r.Register<SettingsGlobal>();
    r.Register<GraphicsInitializator>();
    r.Register<ResolAND>();
    r.Register<ResolAND1>();

    // Low, Medium, High and Ultra are separate types, not values of one, so each has its own
    // entry; the same goes for RUSO, ENGO, PORO and TURO.
    r.Register<Low>();
    r.Register<Medium>();
    r.Register<High>();
    r.Register<Ultra>();
    r.Register<QallitySet>();
    r.Register<MouseLookPref>();
    r.Register<SensivitiVibor>();
    r.Register<RUSO>();
    r.Register<ENGO>();
    r.Register<PORO>();
    r.Register<TURO>();
    r.Register<Options>();
    r.Register<OptionsPanelrootC>();
}

}  // namespace game
