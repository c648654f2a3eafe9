#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ClassInfo;
template <class T>
class ClassBuilder;
class GameObject;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto EnumNames(CanvasScaleMode) {
    return std::array{std::pair{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                      std::pair{"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
}

// The root of a screen-space user interface. Its elements are laid out in canvas units that
// the canvas scales to screen pixels: with ScaleWithScreenSize, a screen of the reference
// resolution is one pixel per unit, and other screens scale by width, by height or in between
// (`matchWidthOrHeight` 0 = width, 1 = height, on a logarithmic scale). Canvases with a higher
// `sortingOrder` are drawn over, and take taps before, those with a lower one.
class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize: pixels per canvas unit
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // Pixels per canvas unit on a screen of the given size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    // ... on the current screen.
    float scale() const;
    // True when no ancestor carries a canvas: this one sets the scale and covers the screen.
    bool isRootCanvas() const;
    // Canvases that exist in the process, in any world: none means there is nothing to lay out.
    static size_t LiveCount() { return Counter::live; }

    static void Describe(ClassBuilder<Canvas>& c);

  private:
    // Counts with every canvas made, copied or destroyed.
    struct Counter {
        Counter() { ++live; }
        Counter(const Counter&) { ++live; }
        Counter& operator=(const Counter&) = default;
        ~Counter() { --live; }
        static inline size_t live = 0;
    };
    Counter counter_;
};

// The rectangle of a user-interface element, placed inside its parent's rectangle: the anchors
// are fractions of the parent (min = max pins a point, min != max stretches), `sizeDelta` is
// what the element adds to the anchored area, `anchoredPosition` moves its pivot away from the
// anchor point, both in canvas units. Screen pixels have their origin at the bottom left.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle in pixels, inside the parent rectangle `parent` (pixels) at
    // `scale` pixels per canvas unit.
    Rect Place(const Rect& parent, float scale) const;
    // The element's rectangle on the screen now; nullopt when it is not under a canvas.
    std::optional<Rect> screenRect() const;
    // Its size in canvas units.
    Vec2 size() const;

    static void Describe(ClassBuilder<RectTransform>& c);
};

// The rectangle of any object under a canvas, in screen pixels: a canvas covers the screen, an
// object with a RectTransform is placed in its parent's rectangle, one without fills it.
// nullopt when no canvas is above the object.
std::optional<Rect> ScreenRectOf(const GameObject& obj);
// The root canvas above (or on) the object, or nullptr.
Canvas* RootCanvasOf(const GameObject& obj);

}  // namespace engine
