#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/GUISkin.h"

namespace engine {

class Texture;
class Component;

enum class EventType { Layout, Repaint, MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp, Used };

// The event the overlay pass is handling (the platform's Event.current).
struct GuiEvent {
    EventType type = EventType::Layout;
    Vec2 mousePosition;  // overlay coordinates: origin top left
    int button = 0;
    int keyCode = 0;
    void Use() { type = EventType::Used; }
};

// One recorded overlay draw of a repaint pass.
struct GuiDraw {
    enum class Kind { Texture, Label, Button, Box } kind;
    Rect rect;
    std::string texture;  // texture name
    std::string text;
    Color color;  // the overlay colour (a texture is tinted by it)
    int depth = 0;
    std::string owner;  // object path of the component that drew it
    // What the current skin decided for a label, button or box: its font file (empty: the
    // game's own) and size in pixels, the text's and the panel's colour in the control's state,
    // both already tinted by the overlay colour (a panel of alpha 0 is not drawn), where the
    // text sits inside the rectangle less the padding, and whether it wraps at its width.
    std::string font;
    int fontSize = 0;
    Color textColor;
    Color background = Color::clear();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    RectOffset padding;
    enum class State { Normal, Hover, Active } state = State::Normal;
};

struct GuiState {
    Color color = Color::white();
    Color contentColor = Color::white();
    Color backgroundColor = Color::white();
    int depth = 0;
    // The skin the running component set; null: the default. Each component's OnGUI starts
    // from the default skin, a white colour and depth 0, whatever the one before it set.
    const GUISkin* skin = nullptr;
    // Where the pointer was last seen in overlay coordinates, and whether it is held down (a
    // mouse button or a finger); a lifted finger leaves no pointer behind.
    Vec2 pointer;
    bool pointerKnown = false;
    bool pointerHeld = false;
    Vec2 mouse;  // the input's mouse position (screen coordinates) the last frame saw
    GuiEvent current;
    std::vector<GuiDraw> frameDraws;  // repaint draws of the last frame, back to front
    std::vector<GuiDraw> building;
    int passesThisFrame = 0;
    std::string owner;
};

// The immediate-mode overlay, called from OnGUI.
class GUI {
  public:
    static Color color();
    static void SetColor(Color c);
    static int depth();
    static void SetDepth(int d);
    // The current skin: what labels, buttons and boxes are drawn with. `SetSkin(nullptr)` goes
    // back to the default skin.
    static const GUISkin& skin();
    static void SetSkin(const GUISkin* s);
    static void DrawTexture(Rect r, const Texture* t);
    static void DrawTexture(Rect r, const Ref<Texture>& t) { DrawTexture(r, t.get()); }
    static void Label(Rect r, const std::string& text);
    static void Box(Rect r, const std::string& text);
    // True in the pass of a click inside `r`.
    static bool Button(Rect r, const std::string& text);
    // The event of the running pass (the platform's current event).
    static GuiEvent& currentEvent();
    static GuiState& state();
};

}  // namespace engine
