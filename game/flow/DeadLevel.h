#pragma once
#include "game/flow/LevelCompletion.h"

namespace game {

// Death and leaving for the menu end a level the way completions do. Both run when their
// object is switched on: the scene keeps it off until the player dies (the damage handler's
// death event) or asks to leave.

// Death: the player and the controls are found by their tags, then the death scene follows.
NT_LEVEL_COMPLETION(DeadLevel, OnStartByTag, None, 0.5f, 2, "Dead", kTaggedLinks)

// Leaving: both objects are linked in the scene.
NT_LEVEL_COMPLETION(ExitLevel, OnStart, None, 0.5f, 1, "LoadMainMenu", kTaggedLinks)

}  // namespace game
