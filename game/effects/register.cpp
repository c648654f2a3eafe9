/*
 * Enters the effect classes in the engine's class registry, group by group, each by its type
 * alone. Template bases such as FlickerLight, DelayedSpark and SparkPair are not entered
 * themselves; the concrete classes built on them are, and their own Describe lists the inherited
 * fields.
 */
#include "game/effects/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/effects/AmbientSound.h"
#include "game/effects/Amnesia.h"
#include "game/effects/Dissolve.h"
#include "game/effects/Lights.h"
#include "game/effects/Sparks.h"

namespace game {

void RegisterEffects(engine::Setup& s) {
    // Taken by reference, so the entries go into the setup's own registry.
    engine::ClassRegistry& r = s.classes;
    // Amnesia and distortion.
    r.Register<CameraEffectL3>();
    r.Register<EffectAmnesiya>();
    r.Register<AmnesiaESY>();
    r.Register<CameraStopEffect>();
    r.Register<distortedLight>();
    r.Register<DistortKeywordToggle>();
    // Lights and sparks.
    r.Register<Lamp>();
    r.Register<LightFlicker>();
    r.Register<LampaConfig>();
    r.Register<LampL5>();
    r.Register<KartiniONOFL5>();
    r.Register<Sparks01>();
    r.Register<Sparks03>();
    r.Register<Sparks04>();
    r.Register<SparksFalse>();
    // This and Sparks06Des differ only in SparkPair's flag: here OBJFalse is switched off, there
    // it is destroyed.
    r.Register<Sparks05>();
    r.Register<Sparks06Des>();
    // Dissolves.
    r.Register<DissolveOnSceneLoad>();
    r.Register<DS>();
    r.Register<DS1>();
    r.Register<DSAvto>();
    r.Register<DSAvto1>();
    r.Register<DSTrigger>();
    r.Register<DVTest>();
    r.Register<DVTriggerNOT>();
    r.Register<DVTriggerProsto>();
    // Ambient sound and timed props.
    r.Register<SmenaSaund1_1>();
    r.Register<SaundJenjLS1>();
    r.Register<GramafonL3>();
    r.Register<AudioPlayLevel>();
    r.Register<ClockAnim>();
    r.Register<DustTimer>();
}

}  // namespace game
