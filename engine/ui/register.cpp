/*
 * Registers the UI classes and, in a running engine, hooks the UI into the frame: pointer handling
 * in the input phase, the draw list in the render phase.
 */
#include "engine/ui/register.h"

#include "engine/core/Setup.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterUi(Setup& s) {
    s.classes.Register<Canvas>();
    s.classes.Register<RectTransform>();
    s.classes.Register<Text>();
    s.classes.Register<Image>();
    s.classes.Register<RawImage>();
    s.classes.Register<Button>();
    s.classes.Register<Slider>();
    s.classes.Register<Toggle>();
    s.classes.Register<ToggleGroup>();
    // Without a run there is no world or screen to lay out, so only the classes are registered.
    if (!s.running()) return;
    Runtime& run = s.runtime();
    UiSystem& ui = s.services().Emplace<UiSystem>();
    auto layout = [&run, &ui] {
        // Read on every call, so a changed screen size counts from the next layout on.
        const ScreenState& screen = run.Get<ScreenState>();
        ui.Layout(run.world(), static_cast<float>(screen.width), static_cast<float>(screen.height));
    };
    // Before the taps reach the 3D world ("physics.taps", order 10).
    s.frame().Add(FramePhase::Input, 5, "ui.pointer", [&run, &ui, layout] {
        layout();
        ui.HandlePointer(run.Get<InputState>().frameEvents);
    });
    s.frame().Add(FramePhase::Render, 50, "ui.draw", [&ui, layout] {
        // Laid out a second time because objects may have moved, appeared or gone since the input
        // step.
        layout();
        ui.drawn = ui.DrawList();
    });
}

}  // namespace engine
