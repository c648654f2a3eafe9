/*
 * Publishes the three control flags and their setters to the engine's reflection; the strings are
 * the names that reflected access uses, so renaming one breaks lookups by it.
 */
#include "framework/player/PlayerInput.h"

namespace framework {

using namespace engine;

void PlayerInput::Describe(ClassBuilder<PlayerInput>& c) {
    c.field("allowGameplayInput", &PlayerInput::allowGameplayInput)
        .field("allowLookInput", &PlayerInput::allowLookInput)
        .field("allowInteraction", &PlayerInput::allowInteraction)
        .method("SetGameplayInput", &PlayerInput::SetGameplayInput)
        .method("SetLookInput", &PlayerInput::SetLookInput)
        .method("SetInteraction", &PlayerInput::SetInteraction);
}

}  // namespace framework
