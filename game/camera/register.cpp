/*
 * Enters the camcorder's behaviours in the engine's class registry, one call per class.
 */
#include "game/camera/register.h"

#include "engine/Engine.h"
#include "engine/core/Setup.h"
#include "game/camera/Battery.h"
#include "game/camera/CameraAvailability.h"
#include "game/camera/CineCamera.h"

namespace game {

void RegisterCamera(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // Battery and CineCameraUI have no entry of their own: they are plain records, described as
    // fields of the behaviours that hold them.
    r.Register<CineCamera>();
    r.Register<BatteryHolder>();
    r.Register<BatteryStart>();
    r.Register<CameraPicap_1>();
    r.Register<PicapCameraL7>();
    r.Register<CameraPreffs>();
    r.Register<StartLevelCamera>();
    r.Register<ONHorrorP>();
    r.Register<OFFHorrorP>();
    r.Register<PRCam>();
    r.Register<CameraMAx>();
}

}  // namespace game
