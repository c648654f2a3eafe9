/*
 * Answers immediate-mode control calls against the run's one GuiState. In a repaint pass a control
 * appends a draw to `building`; in other passes it draws nothing, and Button looks for a mouse-up.
 * Text controls settle skin and colours at the moment of the call, so a later SetSkin or SetColor
 * leaves earlier draws as they were.
 */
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

// A null skin is resolved on each call, so callers always get a usable reference.
const GUISkin& GUI::skin() {
    const GUISkin* s = state().skin;
    return s ? *s : GUISkin::Default();
}
void GUI::SetSkin(const GUISkin* s) {
    state().skin = s;
}

namespace {
Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Null outside a repaint pass. The pointer goes into `building`, so use it before the next Record
// call, which may move the vector's storage.
GuiDraw* Record(GuiDraw::Kind kind, Rect r) {
    GuiState& g = GUI::state();
    if (g.current.type != EventType::Repaint) return nullptr;
    GuiDraw& d = g.building.emplace_back();
    d.kind = kind;
    d.rect = r;
    d.color = g.color;
    d.depth = g.depth;
    d.owner = g.owner;
    return &d;
}

// A control's text draw with what the current skin says for `style` in `state`.
void RecordText(GuiDraw::Kind kind, Rect r, const std::string& text, const GUIStyle& style,
                GuiDraw::State state) {
    GuiDraw* d = Record(kind, r);
    if (!d) return;
    const GuiState& g = GUI::state();
    const GUISkin& skin = GUI::skin();
    const GUIStyleState& look = state == GuiDraw::State::Active  ? style.active
                                : state == GuiDraw::State::Hover ? style.hover
                                                                 : style.normal;
    d->text = text;
    d->state = state;
    d->font = skin.font;
    d->fontSize = style.fontSize > 0 ? style.fontSize : skin.fontSize;
    d->textColor = Tint(Tint(look.textColor, g.color), g.contentColor);
    // Tints multiply per channel: a button panel of alpha 0.6 under an overlay alpha of 0.5 is
    // recorded with alpha 0.3.
    d->background = Tint(Tint(look.background, g.color), g.backgroundColor);
    d->alignment = style.alignment;
    d->wordWrap = style.wordWrap;
    d->padding = style.padding;
}
}  // namespace

void GUI::DrawTexture(Rect r, const Texture* t) {
    if (!t) return;
    if (GuiDraw* d = Record(GuiDraw::Kind::Texture, r)) d->texture = t->name;
}
void GUI::Label(Rect r, const std::string& text) {
    RecordText(GuiDraw::Kind::Label, r, text, skin().label, GuiDraw::State::Normal);
}
void GUI::Box(Rect r, const std::string& text) {
    RecordText(GuiDraw::Kind::Box, r, text, skin().box, GuiDraw::State::Normal);
}

bool GUI::Button(Rect r, const std::string& text) {
    const GuiState& g = state();
    GuiDraw::State look = GuiDraw::State::Normal;
    // The look follows the pointer kept in the state, since a repaint event carries no press of
    // its own.
    if (g.pointerKnown && r.Contains(g.pointer))
        look = g.pointerHeld ? GuiDraw::State::Active : GuiDraw::State::Hover;
    RecordText(GuiDraw::Kind::Button, r, text, skin().button, look);
    GuiEvent& e = state().current;
    if (e.type == EventType::MouseUp && r.Contains(e.mousePosition)) {
        // Marks the event as used, so an overlapping button called later in this pass does not
        // report the same click.
        e.Use();
        return true;
    }
    return false;
}

GuiEvent& GUI::currentEvent() {
    return state().current;
}

}  // namespace engine
