/*
 * Turns pointer calls and script calls into state changes of buttons, sliders and toggles, each
 * traced before its listeners run. Slider input goes from a position through ValueAt to SetValue,
 * which stores the fitted value, moves the anchors of fill and handle, and notifies only on a real
 * change. Toggles hold a reference to their group and the group keeps no list, so it searches the
 * world for its members. SetIsOn and NotifyToggleOn call each other, and that works only because a
 * toggle stores its new state before it tells the group.
 */
#include "engine/ui/Selectable.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Button::Press() {
    // Checked here and not only by the pointer code, because Press is also registered as a method
    // and can be called without a pointer.
    if (!IsInteractable()) return;
    Trace::Add("ui-click", gameObject().Path());
    onClick.Invoke();
}

void Button::PointerUp(Vec2, const Rect&, bool inside) {
    if (inside) Press();
}

void Button::Describe(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .method("Press", &Button::Press);
}

float Slider::Fit(float v) const {
    // Sorting the limits lets a slider run backwards: with minValue 10 and maxValue 0 the clamp
    // still gets 0 and 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v);  // the default rounding: halves to even
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Fit(v);
    UpdateVisuals();
}

void Slider::Awake() {
    // The `value` field is bound straight to value_, which bypasses Fit, so a value set that way
    // is fitted here, without a notification.
    value_ = Fit(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = normalizedValue();
    auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset on both axes first, so nothing remains from an earlier direction.
        // With t = 0.25, LeftToRight spans 0 to 0.25 and RightToLeft spans 0.75 to 1.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reverse)
            axis(fill->anchorMin) = 1 - t;
        else
            axis(fill->anchorMax) = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        axis(handle->anchorMin) = axis(handle->anchorMax) = reverse ? 1 - t : t;
    }
}

void Slider::SetValue(float v) {
    float nv = Fit(v);
    // Compared after fitting: dragging a whole-number slider from 3.1 to 3.3 stays at 3 and
    // notifies nobody. value_ is stored before the event, so a listener that reads value() sees
    // the new one.
    const bool changed = nv != value_;
    value_ = nv;
    // The look follows even an unchanged value: a fill or handle set since is placed too.
    UpdateVisuals();
    if (!changed) return;
    Trace::Add("ui-value", gameObject().Path(), fmt::format("{:g}", value_));
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Avoids dividing zero by zero when the range is empty. A reversed range needs no special
    // case: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

float Slider::ValueAt(Vec2 at, const Rect& r) const {
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // A rectangle without width or height would divide by zero, so it picks t = 0, which
            // is minValue. For RightToLeft with x = 100, width = 200 and a pointer at 150, t is 1
            // - 0.25 = 0.75.
            t = r.width > 0 ? (at.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1 - (at.x - r.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (at.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? 1 - (at.y - r.y) / r.height : 0;
            break;
    }
    return Fit(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::PointerDown(Vec2 at, const Rect& rect) {
    // Neither this nor SetValue looks at `interactable`; the caller has to check it first, as
    // UiSystem::HandlePointer does.
    SetValue(ValueAt(at, rect));
}

void Slider::PointerDrag(Vec2 at, const Rect& rect) {
    SetValue(ValueAt(at, rect));
}

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.field("interactable", &Slider::interactable)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::SetValue)
        .property("normalizedValue", &Slider::normalizedValue);
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    World* w = gameObject().world();
    if (!w) return;
    for (Toggle* t : w->FindObjectsOfType<Toggle>())
        if (t != &on && t->group.get() == this && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    World* w = gameObject().world();
    if (!w) return false;
    for (Toggle* t : w->FindObjectsOfType<Toggle>())
        if (t->group.get() == this && t->isOn()) return true;
    return false;
}

void ToggleGroup::Describe(ClassBuilder<ToggleGroup>& c) {
    c.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The last toggle on in a group that must keep one stays on.
    if (!on && group && !group->allowSwitchOff && group->isActiveAndEnabled()) {
        // Switched off for a moment so that AnyTogglesOn does not count this toggle itself. No
        // trace or event goes out during the trial.
        isOn_ = false;
        bool others = group->AnyTogglesOn();
        isOn_ = true;
        if (!others) return;
    }
    isOn_ = on;
    Trace::Add("ui-value", gameObject().Path(), on ? "true" : "false");
    // Must come after isOn_ is set: the others are switched off through SetIsOn(false), which a
    // group that must keep one on refuses unless it finds this toggle on. Their listeners
    // therefore run before this toggle's own.
    if (on && group) group->NotifyToggleOn(*this);
    onValueChanged.Invoke(isOn_);
}

void Toggle::PointerUp(Vec2, const Rect&, bool inside) {
    if (inside && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Describe(ClassBuilder<Toggle>& c) {
    c.field("interactable", &Toggle::interactable)
        .field("isOn", &Toggle::isOn_)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine
