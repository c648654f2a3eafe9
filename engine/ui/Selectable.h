#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Event.h"

namespace engine {

template <class T>
class ClassBuilder;

// A control that answers the pointer. The taps reach it through a raycast-target graphic on its
// object or on one of its children; a control that is not `interactable` (or not enabled) still
// covers what lies behind its graphic but does nothing.
class Selectable : public Behaviour {
  public:
    bool interactable = true;

    // Whether it answers the pointer now.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    // Pointer calls from the UI system; `at` in screen pixels, `rect` the control's rectangle.
    virtual void PointerDown(Vec2 at, const Rect& rect) {
        (void)at;
        (void)rect;
    }
    virtual void PointerDrag(Vec2 at, const Rect& rect) {
        (void)at;
        (void)rect;
    }
    // `inside`: released over the control that took the press.
    virtual void PointerUp(Vec2 at, const Rect& rect, bool inside) {
        (void)at;
        (void)rect;
        (void)inside;
    }
};

// Calls its click list when a press that began on it is released on it.
class Button : public Selectable {
  public:
    Event<> onClick;

    // Clicks it as a release would (nothing when it is not interactable).
    void Press();
    void PointerUp(Vec2 at, const Rect& rect, bool inside) override;

    static void Describe(ClassBuilder<Button>& c);
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto EnumNames(SliderDirection) {
    return std::array{std::pair{"LeftToRight", SliderDirection::LeftToRight},
                      std::pair{"RightToLeft", SliderDirection::RightToLeft},
                      std::pair{"BottomToTop", SliderDirection::BottomToTop},
                      std::pair{"TopToBottom", SliderDirection::TopToBottom}};
}

class RectTransform;

// A value between `minValue` and `maxValue`, set by dragging along the slider's rectangle.
// With `wholeNumbers` the value is rounded to the nearest whole number (halves to even).
// `onValueChanged` is called with the new value whenever it changes.
//
// What a player sees follows the value: the anchors of `fillRect` (the bar, usually a child)
// span from the start of the slider's direction to the normalized value, and those of
// `handleRect` (the knob) sit at the value across the whole height (or width) of the slider,
// so a layout places them. Their own size and position add to the anchors as usual.
class Slider : public Selectable {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;

  private:
    float value_ = 0;  // scenes list it before the change list; changed through SetValue

  public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // The value a pointer at `at` picks on a slider filling `rect`.
    float ValueAt(Vec2 at, const Rect& rect) const;

    void PointerDown(Vec2 at, const Rect& rect) override;
    void PointerDrag(Vec2 at, const Rect& rect) override;
    void Awake();
    void OnEnable() { UpdateVisuals(); }
    // Sets the anchors of the fill and the handle from the value (done on every change).
    void UpdateVisuals();

    static void Describe(ClassBuilder<Slider>& c);

  private:
    float Fit(float v) const;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    // Switches off every other toggle of the group that is on.
    void NotifyToggleOn(Toggle& on);
    bool AnyTogglesOn() const;

    static void Describe(ClassBuilder<ToggleGroup>& c);
};

// On or off, flipped by a click; `onValueChanged` is called with the new state.
class Toggle : public Selectable {
    bool isOn_ = true;  // scenes list it first; changed through SetIsOn

  public:
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void PointerUp(Vec2 at, const Rect& rect, bool inside) override;

    static void Describe(ClassBuilder<Toggle>& c);
};

}  // namespace engine
