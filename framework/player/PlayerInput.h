#pragma once
#include "engine/Engine.h"

namespace framework {

// Which of the player's controls are live. On the player object; whoever freezes the player
// (an item held up to the eye, a cut scene) clears a flag and sets it again afterwards.
class PlayerInput : public engine::Behaviour {
  public:
    bool allowGameplayInput = true;  // moving, running
    bool allowLookInput = true;      // turning the view
    bool allowInteraction = true;    // the interact control

    void SetGameplayInput(bool on) { allowGameplayInput = on; }
    void SetLookInput(bool on) { allowLookInput = on; }
    void SetInteraction(bool on) { allowInteraction = on; }

    static void Describe(engine::ClassBuilder<PlayerInput>& c);
};

}  // namespace framework
