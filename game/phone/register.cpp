/*
 * Adds the telephone behaviours to the class registry held by the engine's Setup, one registration
 * per class, so that one call covers the whole group.
 */
#include "game/phone/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/phone/Telefon.h"

namespace game {

void RegisterPhone(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<TelefonUpravlenie>();
    r.Register<TelefonPicap>();
    r.Register<TimerTelefon>();
    r.Register<TelefonONOFF>();
    r.Register<TelefonOtvet>();
    r.Register<TelefonPicapL1>();
    r.Register<TelefonUPL11>();
    r.Register<TelefonRazgovorL11>();
}

}  // namespace game
