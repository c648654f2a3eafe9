/*
 * Calls the subsystems' register functions one after another, the framework first.
 * RegisterGameClasses sends a temporary Setup around the engine's registry through the same list,
 * so a subsystem added to Register is covered by both ways in.
 */
#include "game/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "framework/register.h"
#include "game/camera/register.h"
#include "game/doors/register.h"
#include "game/effects/register.h"
#include "game/flow/register.h"
#include "game/haunted/register.h"
#include "game/interaction/register.h"
#include "game/monsters/register.h"
#include "game/phone/register.h"
#include "game/photo/register.h"
#include "game/puzzles/register.h"
#include "game/story/register.h"

namespace game {

void Register(engine::Setup& s) {
    framework::RegisterFramework(s);
    RegisterFlow(s);
    RegisterMonsters(s);
    RegisterCamera(s);
    RegisterPhone(s);
    RegisterEffects(s);
    RegisterHaunted(s);
    RegisterPuzzles(s);
    RegisterDoors(s);
    RegisterInteraction(s);
    RegisterStory(s);
    RegisterPhoto(s);
}

void RegisterGameClasses() {
    // The Setup ends with this call; the registry it was given does not.
    engine::Setup classesOnly(engine::Registry());
    Register(classesOnly);
}

}  // namespace game
