/*
 * Enters the behaviours of the saves folder in the setup's class registry. NumsSaveds has no entry
 * because it is a plain struct held inside SavedTriggers.
 */
#include "game/flow/saves/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/flow/saves/CamcorderSavers.h"
#include "game/flow/saves/SaveSlots.h"

namespace game {

void RegisterSaves(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<SaveData>();
    r.Register<ClearData>();
    r.Register<ClearDataL1>();
    r.Register<Menu>();
    r.Register<OnMenu>();
    r.Register<Cursors>();
    r.Register<SavedTriggers>();
    r.Register<LoadSave>();
    r.Register<LoadButt>();
}

}  // namespace game
