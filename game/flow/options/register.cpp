/*
 * Enters the component classes of the options and the start-up graphics in the engine's class
 * registry, which it takes from the setup object.
 */
#include "game/flow/options/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/flow/options/GlobalSettings.h"
#include "game/flow/options/GraphicsInitializator.h"
#include "game/flow/options/LanguageOption.h"
#include "game/flow/options/MouseLookPref.h"
#include "game/flow/options/Options.h"
#include "game/flow/options/OptionsPanelrootC.h"
#include "game/flow/options/QallitySet.h"
#include "game/flow/options/QualityButton.h"
#include "game/flow/options/ResolAND.h"
#include "game/flow/options/ResolAND1.h"
#include "game/flow/options/SensivitiVibor.h"
#include "game/flow/options/SettingsGlobal.h"

namespace game {

void RegisterOptions(engine::Setup& s) {
    // A reference, so the registrations land in the setup's own registry and not in a copy.
    engine::ClassRegistry& r = s.classes;
    r.Register<GlobalSettingsG>();
    r.Register<GlobalSettingsL1>();
    r.Register<GlobalSettingsLL>();
    r.Register<GSDD>();
    r.Register<SettingsGlobal>();
    r.Register<GraphicsInitializator>();
    r.Register<ResolAND>();
    r.Register<ResolAND1>();

    // Only the concrete buttons are entered here; QualityButtonBase and the QualityButton template
    // just supply their shared code.
    r.Register<Low>();
    r.Register<Medium>();
    r.Register<High>();
    r.Register<Ultra>();
    r.Register<QallitySet>();
    r.Register<MouseLookPref>();
    r.Register<SensivitiVibor>();
    // Each language class fixes its number through its template argument, so a tap on RUSO stores
    // 1 and a tap on TURO stores 4.
    r.Register<RUSO>();
    r.Register<ENGO>();
    r.Register<PORO>();
    r.Register<TURO>();
    r.Register<Options>();
    r.Register<OptionsPanelrootC>();
}

}  // namespace game
