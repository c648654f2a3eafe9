#pragma once
// SDL's keys and pointer in the engine's input terms.
#include <SDL.h>

#include "engine/input/Input.h"

namespace frontend {

// KeyCode::None for a key the game has no name for.
engine::KeyCode KeyFromSdl(SDL_Keycode k);

// Turns SDL events into queued engine input, as a phone would give it: the left button is the
// first finger, the right button (or Alt with the left one) a second finger, so the move and
// look controls can be held at once; the mouse's motion is the look axes; Escape is the back
// key; K shakes the device (a burst of accelerometer readings).
class SdlInput {
  public:
    // `height` is the drawable's height: the engine's screen origin is bottom left.
    void Handle(const SDL_Event& e, engine::InputState& input, float scale, int height);
    // Once a frame, after the events: the mouse's motion of the frame as the look axes.
    void EndFrame(engine::InputState& input);

    // The key that shakes the device.
    static constexpr SDL_Keycode kShakeKey = SDLK_k;

  private:
    float dx_ = 0, dy_ = 0;
    bool fingerDown_[2] = {false, false};
    int leftFinger_ = 0;  // the finger the left button is while it is held
};

}  // namespace frontend
