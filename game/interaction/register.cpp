/*
 * Registers the behaviours for items, keys, notes, trigger volumes and footsteps with the engine's
 * class registry, in a single function that keeps no state of its own.
 */
#include "game/interaction/register.h"

#include "engine/core/Setup.h"
#include "game/interaction/Footsteps.h"
#include "game/interaction/Gaze.h"
#include "game/interaction/Keys.h"
#include "game/interaction/LookableItem.h"
#include "game/interaction/Notes.h"
#include "game/interaction/TriggerVolumes.h"

namespace game {

// Registration is by type, so a behaviour added to one of the included headers needs its own line
// here to be known to the registry.
void RegisterInteraction(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<LookableItem>();
    r.Register<InteractiveItem>();
    r.Register<Look>();
    r.Register<KeyDoorOpen>();
    r.Register<KeyPicap>();
    r.Register<FindKey_1>();
    r.Register<KeyPicapLL7>();
    r.Register<KeyLevel_3>();
    r.Register<PicapKey>();
    r.Register<ZapiskaLevel>();
    r.Register<Opisanie1Level1>();
    r.Register<KasetaPicap>();
    r.Register<TXTLevel2>();
    r.Register<KeyInfoL5>();
    // These five object-list triggers share one template but are separate classes, so each is
    // registered separately.
    r.Register<setActiveOnTriggerEnterI>();
    r.Register<TriggerFomka>();
    r.Register<TriggerKey>();
    r.Register<TriggerMonstr>();
    r.Register<TriggerPlayer>();
    r.Register<TT>();
    r.Register<Trigger2OnOff>();
    r.Register<TriggerMolniya>();
    r.Register<TriggerEffect>();
    r.Register<PlayerEnterTrigger>();
    r.Register<EventTrig>();
    r.Register<ForceOBJ>();
    r.Register<mn_FallingObject>();
    r.Register<FootStepSound>();
    r.Register<Shake>();
    r.Register<Door>();
}

}  // namespace game
