#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {

class World;
class GameObject;
class Graphic;
class Selectable;
class Canvas;

// One drawn graphic after layout, in draw order (later ones are on top).
struct UiElement {
    Graphic* graphic = nullptr;
    Rect rect;  // screen pixels, origin bottom left
};

// What a front end would draw for one graphic this frame.
struct UiDrawItem {
    std::string path;  // the object's path
    std::string kind;  // "text", "image", "raw-image"
    Rect rect;         // screen pixels; for a Horizontal or Vertical fill, the filled part
    Color color;
    std::string text;  // a text's content
    float fill = 1;    // a filled image's amount, 1 otherwise
    // A filled image's outline (Image::FillShape): the part of `rect` it shows, a triangle fan
    // about the first point; empty for other graphics and for a fill of nothing.
    std::vector<Vec2> shape;
};

// Lays out the canvases of a world, finds the graphic under a pointer and hands the pointer to
// the controls. Canvases are drawn by `sortingOrder` (then the order they were made in); inside
// a canvas, children are drawn after their parent and later siblings after earlier ones.
class UiSystem {
  public:
    // Places every enabled graphic of every active root canvas on a screen of w x h pixels.
    void Layout(const World& world, float w, float h);
    const std::vector<UiElement>& elements() const { return elements_; }

    // The enabled canvases, listed by the canvases themselves as they are enabled, disabled
    // and destroyed.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // The topmost raycast-target graphic at `p` of the last layout, or nullptr.
    const UiElement* HitTest(Vec2 p) const;
    // The control a tap on `obj` reaches: the nearest Selectable on it or above it in its canvas.
    static Selectable* ControlOf(const GameObject& obj);

    // Takes the pointer events of the frame that land on the UI (or continue a press that
    // began on it): marks them consumed, so the 3D world does not see them, and drives the
    // controls. Needs a current layout.
    void HandlePointer(std::vector<InputEvent>& events);

    // The draw list of the last layout.
    std::vector<UiDrawItem> DrawList() const;
    // The draw list of the last rendered frame.
    std::vector<UiDrawItem> drawn;

  private:
    void Visit(const GameObject& obj, const Rect& parent, float scale, bool isCanvas);
    std::vector<UiElement> elements_;
    std::vector<Canvas*> canvases_;
    std::map<int, Ref<Selectable>> presses_;  // pointer id -> control that took the press
};

}  // namespace engine
