/*
 * Passes one Setup through the subsystems' register functions in a fixed sequence, from core and
 * scene up to movie. The order of the calls is the layering, so a new subsystem belongs after
 * those it builds on.
 */
#include "engine/register.h"

#include "engine/anim/register.h"
#include "engine/audio/register.h"
#include "engine/core/register.h"
#include "engine/gui/register.h"
#include "engine/input/register.h"
#include "engine/movie/register.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/prefs/register.h"
#include "engine/render/register.h"
#include "engine/scene/register.h"
#include "engine/skins/register.h"
#include "engine/ui/register.h"

namespace engine {

void RegisterEngine(Setup& s) {
    RegisterCore(s);
    RegisterScene(s);
    RegisterPrefs(s);
    RegisterInput(s);
    RegisterRender(s);
    RegisterPhysics(s);
    RegisterNav(s);
    RegisterAudio(s);
    RegisterAnim(s);
    RegisterGui(s);
    RegisterSkins(s);
    RegisterUi(s);
    RegisterMovie(s);
}

}  // namespace engine
