/*
 * Enters the door classes in the engine's class registry, one Register call per type, so a new
 * door class needs its own line here.
 */
#include "game/doors/register.h"

#include "engine/core/Setup.h"
#include "game/doors/DoorFamily.h"
#include "game/doors/DoorProps.h"
#include "game/doors/MonsterEventDoors.h"

namespace game {

// `r` is a reference, so the entries land in the registry held by `s`, not in a copy.
void RegisterDoors(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    r.Register<DoorOpenAuto>();
    r.Register<DoorOpenGLuk>();
    r.Register<DoorOpenOclusion>();
    r.Register<DoorOpenToo>();
    r.Register<DoorOpenTooOcl>();
    r.Register<DoorOpenTooStopAvto>();
    r.Register<DoorOpen_1>();
    r.Register<DoorMonstrOpen>();
    r.Register<DoorSobitiya>();
    r.Register<DoorOpenAvtomativa>();
    r.Register<AnimationDoorCloseOPen>();
    r.Register<CartinaOpenDoor>();
    r.Register<GrobOpenL9>();
    r.Register<DoorCloseL5>();
    r.Register<DoorAntiBlook>();
}

}  // namespace game
