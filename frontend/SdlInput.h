#pragma once
// SDL's keys and pointer in the engine's input terms.
#include <SDL.h>

#include "engine/input/Input.h"

namespace frontend {

// KeyCode::None for a key the game has no name for.
engine::KeyCode KeyFromSdl(SDL_Keycode k);

// Turns SDL events into queued engine input; the left button is the first finger.
class SdlInput {
  public:
    // `height` is the drawable's height: the engine's screen origin is bottom left.
    void Handle(const SDL_Event& e, engine::InputState& input, float scale, int height);
    // Once a frame, after the events: the mouse's motion of the frame as the look axes.
    void EndFrame(engine::InputState& input);

  private:
    float dx_ = 0, dy_ = 0;
    bool fingerDown_ = false;
};

}  // namespace frontend
