/*
 * One-shot helpers for the camcorder: two find it in the scene, save or clear its state and
 * destroy their own object, and a third switches on a battery after a delay.
 */
#include "game/flow/saves/CamcorderSavers.h"

#include "game/camera/CineCamera.h"

namespace game {

using namespace engine;

void SaveData::Start() {
    if (auto* camcorder = FindObjectOfType<CineCamera>()) camcorder->Save();
    // Outside the if, so the helper goes away even when the scene has no camcorder.
    Destroy(gameObject());
}

void SaveData::Describe(ClassBuilder<SaveData>&) {}

void ClearData::Awake() {
    if (auto* camcorder = FindObjectOfType<CineCamera>()) camcorder->ClearSave();
    Destroy(gameObject());
}

void ClearData::Describe(ClassBuilder<ClearData>&) {}

Sequence ClearDataL1::Start() {
    co_await Wait(2);
    Batt->SetActive(true);
}

void ClearDataL1::Describe(ClassBuilder<ClearDataL1>& c) {
    c.field("Batt", &ClearDataL1::Batt);
}

}  // namespace game
