/*
 * Calls the registration of each framework area in turn on one Setup, starting with the player. A
 * new area needs its header included here and its call added to the list.
 */
#include "framework/register.h"

#include "framework/audio/register.h"
#include "framework/camera/register.h"
#include "framework/controls/register.h"
#include "framework/damage/register.h"
#include "framework/effects/register.h"
#include "framework/interaction/register.h"
#include "framework/look/register.h"
#include "framework/player/register.h"
#include "framework/timers/register.h"

namespace framework {

void RegisterFramework(engine::Setup& s) {
    RegisterPlayer(s);
    RegisterDamage(s);
    RegisterEffects(s);
    RegisterLook(s);
    RegisterAudioUtility(s);
    RegisterCamera(s);
    RegisterInteraction(s);
    RegisterControls(s);
    RegisterTimers(s);
}

}  // namespace framework
