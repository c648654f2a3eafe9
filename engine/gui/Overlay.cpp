#include "engine/gui/Overlay.h"

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// The overlay event for an input event; false for input the overlay does not see.
bool Translate(const InputEvent& e, int screenHeight, GuiEvent& ev) {
    // The overlay's origin is the top left corner.
    ev.mousePosition = {e.position.x, static_cast<float>(screenHeight) - e.position.y};
    switch (e.kind) {
        case InputEvent::Kind::MouseDown:
            ev.type = EventType::MouseDown;
            ev.button = e.button;
            return true;
        case InputEvent::Kind::MouseUp:
            ev.type = EventType::MouseUp;
            ev.button = e.button;
            return true;
        case InputEvent::Kind::Touch:
            if (e.phase == TouchPhase::Began)
                ev.type = EventType::MouseDown;
            else if (e.phase == TouchPhase::Ended)
                ev.type = EventType::MouseUp;
            else
                ev.type = EventType::MouseDrag;
            return true;
        case InputEvent::Kind::KeyDown:
            ev.type = EventType::KeyDown;
            ev.keyCode = static_cast<int>(e.key);
            return true;
        case InputEvent::Kind::KeyUp:
            ev.type = EventType::KeyUp;
            ev.keyCode = static_cast<int>(e.key);
            return true;
        default:
            return false;
    }
}
// Where the pointer is and whether it is held, after `e`.
void Follow(const InputEvent& e, int screenHeight, GuiState& g) {
    const Vec2 at{e.position.x, static_cast<float>(screenHeight) - e.position.y};
    switch (e.kind) {
        case InputEvent::Kind::MouseMove:
            g.pointer = at;
            g.pointerKnown = true;
            break;
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
            g.pointer = at;
            g.pointerKnown = true;
            g.pointerHeld = e.kind == InputEvent::Kind::MouseDown;
            break;
        case InputEvent::Kind::Touch:
            // A finger that lifts leaves nothing under it.
            g.pointer = at;
            g.pointerHeld = e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled;
            g.pointerKnown = g.pointerHeld;
            break;
        default:
            break;
    }
}
}  // namespace

void RunOverlay(World& world, GuiState& g, const std::vector<InputEvent>& events, int screenHeight,
                Vec2 mousePosition) {
    g.building.clear();
    if (mousePosition != g.mouse) {
        g.mouse = mousePosition;
        InputEvent moved{InputEvent::Kind::MouseMove};
        moved.position = mousePosition;
        Follow(moved, screenHeight, g);
    }
    g.passesThisFrame = 0;
    // Each component's part of a pass starts from the overlay's defaults: what one component
    // sets (the fade's colour and front depth, a puzzle's skin) stays its own.
    auto reset = [&g] {
        g.color = g.contentColor = g.backgroundColor = Color::white();
        g.depth = 0;
        g.skin = nullptr;
    };
    const std::function<void(Component&)> beforeEach = [&reset](Component&) { reset(); };
    auto pass = [&](GuiEvent ev) {
        g.current = ev;
        ++g.passesThisFrame;
        world.RunOnGUI(beforeEach);
        reset();
    };
    GuiEvent layout;
    layout.type = EventType::Layout;
    pass(layout);
    for (auto& e : events) {
        GuiEvent ev;
        if (Translate(e, screenHeight, ev)) pass(ev);
        Follow(e, screenHeight, g);
    }
    GuiEvent repaint;
    repaint.type = EventType::Repaint;
    repaint.mousePosition = g.pointer;
    pass(repaint);
    // Lower depth is drawn last (in front); draws of equal depth keep their order.
    std::stable_sort(g.building.begin(), g.building.end(),
                     [](const GuiDraw& a, const GuiDraw& b) { return a.depth > b.depth; });
    g.frameDraws = std::move(g.building);
    g.building.clear();
}

}  // namespace engine
