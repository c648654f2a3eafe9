#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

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
    Color color;
    int depth = 0;
    std::string owner;  // object path of the component that drew it
};

struct GuiState {
    Color color = Color::white();
    Color contentColor = Color::white();
    Color backgroundColor = Color::white();
    int depth = 0;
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
