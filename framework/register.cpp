#include "framework/register.h"

#include "framework/audio/register.h"
#include "framework/damage/register.h"
#include "framework/effects/register.h"
#include "framework/look/register.h"
#include "framework/player/register.h"

namespace framework {

void RegisterFramework(engine::Setup& s) {
    RegisterPlayer(s);
    RegisterDamage(s);
    RegisterEffects(s);
    RegisterLook(s);
    RegisterAudioUtility(s);
}

}  // namespace framework
