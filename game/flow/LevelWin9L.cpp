/*
 * Stages the level's closing cinematic in front of the shared ending. Picap starts Prelude, which
 * switches lights, cameras and packs over at once, swaps the packs after six seconds, and four
 * seconds later hands control to the inherited endlevel sequence. Every linked object is used
 * without a null check, so the scene has to supply them all.
 */
#include "game/flow/LevelWin9L.h"

namespace game {

using namespace engine;

Sequence LevelWin9L::Prelude() {
    LampOFF->SetActive(false);
    LampON->SetActive(true);
    LiteOFF->SetActive(false);
    LiteON->SetActive(true);
    Frez->SetActive(true);
    // No pausing through the cinematic.
    Pause->GetComponentRef<Collider>()->SetEnabled(false);
    PlayerCamera->SetEnabled(false);
    PlayerCamera1->SetEnabled(false);
    PlayerCamera2->SetEnabled(false);
    CameraTreler->SetActive(true);
    AIOFFPack->SetActive(false);
    AISteyPac->SetActive(true);
    co_await Wait(6);
    // No wait separates these three calls, so one pack replaces the other in the same frame as the
    // effect appears.
    AISteyPac->SetActive(false);
    Effect->SetActive(true);
    AISteyPacDislov->SetActive(true);
    co_await Wait(4);
    // Comes last because nothing here waits for it: Prelude finishes while endlevel runs on as its
    // own sequence.
    StartSequence("endlevel", endlevel());
}

void LevelWin9L::Describe(ClassBuilder<LevelWin9L>& c) {
    LevelCompletionBase::Describe(c);
    c.field("AIOFFPack", &LevelWin9L::AIOFFPack)
        .field("AISteyPac", &LevelWin9L::AISteyPac)
        .field("AISteyPacDislov", &LevelWin9L::AISteyPacDislov)
        .field("PlayerCamera", &LevelWin9L::PlayerCamera)
        .field("PlayerCamera1", &LevelWin9L::PlayerCamera1)
        .field("PlayerCamera2", &LevelWin9L::PlayerCamera2)
        .field("CameraTreler", &LevelWin9L::CameraTreler)
        .field("Frez", &LevelWin9L::Frez)
        .field("Pause", &LevelWin9L::Pause)
        .field("LiteOFF", &LevelWin9L::LiteOFF)
        .field("LiteON", &LevelWin9L::LiteON)
        .field("LampOFF", &LevelWin9L::LampOFF)
        .field("LampON", &LevelWin9L::LampON)
        .field("Effect", &LevelWin9L::Effect)
        .method("Picap", &LevelWin9L::Picap);
}

}  // namespace game
