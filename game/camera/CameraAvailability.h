#pragma once
#include "engine/Engine.h"

namespace game {

// Taking the camcorder in the first level: the way on is closed, the camcorder's battery and
// button appear and the hint to look for it goes.
class CameraPicap_1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CameraPicap;  // the camcorder lying in the level
    engine::Ref<engine::GameObject> CameraBatt;
    engine::Ref<engine::GameObject> CameraPoisk;
    engine::Ref<engine::GameObject> CameraCnopca;  // the camcorder's on-screen button
    engine::Ref<engine::GameObject> DoorWin;

    void Picap();

    static void Describe(engine::ClassBuilder<CameraPicap_1>& c);
};

// Taking the camcorder in a later level; remembers that the player owns it ("CameraONOFF").
class PicapCameraL7 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CameraPicapOFF;
    engine::Ref<engine::GameObject> CameraPicapON;
    engine::Ref<engine::GameObject> CameraOBJ;  // the camcorder lying in the level

    void Picap();

    static void Describe(engine::ClassBuilder<PicapCameraL7>& c);
};

// Shows the ready camcorder control when the player owns the camcorder, else the unavailable one.
class CameraPreffs : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CameraRedy;
    engine::Ref<engine::GameObject> CameraNOT;

    void Start();

    static void Describe(engine::ClassBuilder<CameraPreffs>& c);
};

// Switches the player's cameras off as the level starts.
class StartLevelCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;

    void Start();

    static void Describe(engine::ClassBuilder<StartLevelCamera>& c);
};

// The camcorder's pulse effect runs in the recordings of this level and on.
class ONHorrorP : public engine::Behaviour {
  public:
    void Start();
    static void Describe(engine::ClassBuilder<ONHorrorP>& c);
};

// No pulse effect in the recordings from this level on.
class OFFHorrorP : public engine::Behaviour {
  public:
    void Start();
    static void Describe(engine::ClassBuilder<OFFHorrorP>& c);
};

// The player starts this level without the camcorder.
class PRCam : public engine::Behaviour {
  public:
    void Start();
    static void Describe(engine::ClassBuilder<PRCam>& c);
};

// A short darkening of the screen soon after the level starts.
class CameraMAx : public engine::Behaviour {
  public:
    engine::Sequence Start();
    static void Describe(engine::ClassBuilder<CameraMAx>& c);
};

}  // namespace game
