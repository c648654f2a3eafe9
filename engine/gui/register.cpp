/*
 * Creates the overlay's GuiState and adds the frame step that hands RunOverlay the frame's input
 * and screen height.
 */
#include "engine/gui/register.h"

#include "engine/core/Setup.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Overlay.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

void RegisterGui(Setup& s) {
    if (!s.running()) return;
    Runtime& run = s.runtime();
    GuiState& gui = s.services().Emplace<GuiState>();
    // The step keeps references to the runtime and the state, so both must outlive it.
    s.frame().Add(FramePhase::Overlay, 0, "overlay", [&run, &gui] {
        const InputState& input = run.Get<InputState>();
        RunOverlay(run.world(), gui, input.frameEvents, run.Get<ScreenState>().height,
                   input.mousePosition);
    });
}

}  // namespace engine
