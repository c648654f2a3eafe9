/*
 * Switches camcorder objects and cameras per level and carries two facts from level to level
 * through the preference store. "CameraONOFF" is 1 after PicapCameraL7::Picap and 0 after PRCam
 * starts; CameraPreffs reads it to choose the control to show. "CameraHoror" is set by ONHorrorP
 * and OFFHorrorP and read by CineCamera at the end of each raise.
 */
#include "game/camera/CameraAvailability.h"

#include "game/flow/shared/FadeInOut.h"

namespace game {

using namespace engine;

void CameraPicap_1::Picap() {
    DoorWin->SetActive(false);
    CameraBatt->SetActive(true);
    CameraCnopca->SetActive(true);
    CameraPoisk->SetActive(false);
    CameraPicap->SetActive(false);
}

void CameraPicap_1::Describe(ClassBuilder<CameraPicap_1>& c) {
    c.field("CameraPicap", &CameraPicap_1::CameraPicap)
        .field("CameraBatt", &CameraPicap_1::CameraBatt)
        .field("CameraPoisk", &CameraPicap_1::CameraPoisk)
        .field("CameraCnopca", &CameraPicap_1::CameraCnopca)
        .field("DoorWin", &CameraPicap_1::DoorWin)
        .method("Picap", &CameraPicap_1::Picap);
}

void PicapCameraL7::Picap() {
    Prefs::SetInt("CameraONOFF", 1);
    CameraPicapOFF->SetActive(false);
    CameraPicapON->SetActive(true);
    CameraOBJ->SetActive(false);
}

void PicapCameraL7::Describe(ClassBuilder<PicapCameraL7>& c) {
    c.field("CameraPicapOFF", &PicapCameraL7::CameraPicapOFF)
        .field("CameraPicapON", &PicapCameraL7::CameraPicapON)
        .field("CameraOBJ", &PicapCameraL7::CameraOBJ)
        .method("Picap", &PicapCameraL7::Picap);
}

void CameraPreffs::Start() {
    // A value other than 1 counts as not owned, and exactly one of the two objects ends up active.
    // The key is read once, so a pick-up made later in the level does not change them.
    bool owned = Prefs::GetInt("CameraONOFF") == 1;
    CameraRedy->SetActive(owned);
    CameraNOT->SetActive(!owned);
}

void CameraPreffs::Describe(ClassBuilder<CameraPreffs>& c) {
    c.field("CameraRedy", &CameraPreffs::CameraRedy).field("CameraNOT", &CameraPreffs::CameraNOT);
}

void StartLevelCamera::Start() {
    PlayerCamera->SetEnabled(false);
    PlayerCamera1->SetEnabled(false);
    PlayerCamera2->SetEnabled(false);
}

void StartLevelCamera::Describe(ClassBuilder<StartLevelCamera>& c) {
    c.field("PlayerCamera", &StartLevelCamera::PlayerCamera)
        .field("PlayerCamera1", &StartLevelCamera::PlayerCamera1)
        .field("PlayerCamera2", &StartLevelCamera::PlayerCamera2);
}

void ONHorrorP::Start() {
    // Stays in force until OFFHorrorP writes 0.
    Prefs::SetInt("CameraHoror", 1);
}
void ONHorrorP::Describe(ClassBuilder<ONHorrorP>&) {}

void OFFHorrorP::Start() {
    Prefs::SetInt("CameraHoror", 0);
}
void OFFHorrorP::Describe(ClassBuilder<OFFHorrorP>&) {}

void PRCam::Start() {
    Prefs::SetInt("CameraONOFF", 0);
}
void PRCam::Describe(ClassBuilder<PRCam>&) {}

// Darkens 1.5 seconds after the start and lightens at 3.5, as the second wait counts from the
// darkening.
Sequence CameraMAx::Start() {
    co_await Wait(1.5);
    FadeInOut::Darken(0.2f);
    co_await Wait(2);
    FadeInOut::Lighten(0.5f);
}
void CameraMAx::Describe(ClassBuilder<CameraMAx>&) {}

}  // namespace game
