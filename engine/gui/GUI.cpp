#include "engine/gui/GUI.h"

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace engine {

GuiState& GUI::state() {
    return Runtime::Current().Get<GuiState>();
}
Color GUI::color() {
    return state().color;
}
void GUI::SetColor(Color c) {
    state().color = c;
}
int GUI::depth() {
    return state().depth;
}
void GUI::SetDepth(int d) {
    state().depth = d;
}

static void Record(GuiDraw::Kind kind, Rect r, std::string texture, std::string text) {
    GuiState& g = GUI::state();
    if (g.current.type != EventType::Repaint) return;
    g.building.push_back({kind, r, std::move(texture), std::move(text), g.color, g.depth, g.owner});
}

void GUI::DrawTexture(Rect r, const Texture* t) {
    if (!t) return;
    Record(GuiDraw::Kind::Texture, r, t->name, {});
}
void GUI::Label(Rect r, const std::string& text) {
    Record(GuiDraw::Kind::Label, r, {}, text);
}
void GUI::Box(Rect r, const std::string& text) {
    Record(GuiDraw::Kind::Box, r, {}, text);
}

bool GUI::Button(Rect r, const std::string& text) {
    Record(GuiDraw::Kind::Button, r, {}, text);
    GuiEvent& e = state().current;
    if (e.type == EventType::MouseUp && r.Contains(e.mousePosition)) {
        e.Use();
        return true;
    }
    return false;
}

GuiEvent& GUI::currentEvent() {
    return state().current;
}

}  // namespace engine
