#pragma once
#include <vector>

namespace engine {

class World;
struct InputEvent;
struct GuiState;

// The overlay passes of a frame: a layout pass, one pass per input event (in overlay
// coordinates, origin top left), a repaint pass whose draws become the frame's draws.
void RunOverlay(World& world, GuiState& gui, const std::vector<InputEvent>& events,
                int screenHeight);

}  // namespace engine
