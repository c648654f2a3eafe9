/*
 * Enters the haunted object scripts in the engine's class registry, one Register call per class,
 * through the Setup it is given.
 */
#include "game/haunted/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/haunted/DollSwaps.h"
#include "game/haunted/Dolls.h"
#include "game/haunted/Insects.h"
#include "game/haunted/ParanormalZone.h"

namespace game {

void RegisterHaunted(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // Dolls.
    r.Register<HauntedBabyDoll>();
    r.Register<HauntedDemonicDoll>();
    r.Register<HauntedHalloweenDoll>();
    r.Register<HauntedIgor>();
    r.Register<HauntedJackInTheBoxDoll>();
    r.Register<HauntedLaughingDoll>();
    r.Register<HauntedMonkeyDoll>();
    r.Register<HauntedVentriloquistDoll>();
    r.Register<KuklaONOFF>();
    r.Register<RebenokRUUN>();
    // Poltergeist zones and insect swarms.
    r.Register<ParanormalZone>();
    // These classes depend on each other: Insects::Spawn looks for an InsetChild on every copy it
    // makes, and InsetCollider enables an Insects through its Ref.
    r.Register<Insects>();
    r.Register<InsetChild>();
    r.Register<InsetCollider>();
}

}  // namespace game
