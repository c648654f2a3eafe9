#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
struct InputEvent;
struct GuiState;

// The overlay passes of a frame: a layout pass, one pass per input event (in overlay
// coordinates, origin top left), a repaint pass whose draws become the frame's draws.
// `mousePosition` (screen coordinates) is the input's: a mouse that moved is over what it is
// over, as a press or a finger is.
void RunOverlay(World& world, GuiState& gui, const std::vector<InputEvent>& events,
                int screenHeight, Vec2 mousePosition);

}  // namespace engine
