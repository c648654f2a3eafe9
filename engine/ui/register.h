#pragma once

namespace engine {

class Setup;

// The UI toolkit: canvases, rect transforms, texts, images, buttons, sliders, toggles; the
// pointer step that lets the UI take taps before the 3D world, and the draw list.
void RegisterUi(Setup& s);

}  // namespace engine
