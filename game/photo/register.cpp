/*
 * Registers the photo camera behaviour with the class registry held by Setup.
 */
#include "game/photo/register.h"

#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "game/photo/CaptueCamera.h"

namespace game {

void RegisterPhoto(engine::Setup& s) {
    s.classes.Register<CaptueCamera>();
}

}  // namespace game
