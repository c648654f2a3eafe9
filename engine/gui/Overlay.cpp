#include "engine/gui/Overlay.h"

#include <algorithm>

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
}  // namespace

void RunOverlay(World& world, GuiState& g, const std::vector<InputEvent>& events,
                int screenHeight) {
    g.building.clear();
    g.passesThisFrame = 0;
    auto pass = [&](GuiEvent ev) {
        g.current = ev;
        g.color = Color::white();
        g.depth = 0;
        ++g.passesThisFrame;
        world.RunOnGUI();
    };
    GuiEvent layout;
    layout.type = EventType::Layout;
    pass(layout);
    for (auto& e : events) {
        GuiEvent ev;
        if (Translate(e, screenHeight, ev)) pass(ev);
    }
    GuiEvent repaint;
    repaint.type = EventType::Repaint;
    pass(repaint);
    // Lower depth is drawn last (in front); draws of equal depth keep their order.
    std::stable_sort(g.building.begin(), g.building.end(),
                     [](const GuiDraw& a, const GuiDraw& b) { return a.depth > b.depth; });
    g.frameDraws = std::move(g.building);
    g.building.clear();
}

}  // namespace engine
