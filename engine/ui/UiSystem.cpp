/*
 * Flattens the canvases of a world into one list of graphics with screen rectangles, and answers
 * hit tests, pointer events and the draw list from it. Layout fills the list in draw order, so
 * HitTest reads it backwards to find the topmost graphic. HandlePointer remembers by pointer id
 * which control took a press, and sends later moves and the release there wherever the pointer has
 * gone. The list holds raw pointers to graphics, so lay out again after objects may have been
 * destroyed and before using it.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Key of the mouse in presses_, which it shares with the touch ids; no touch may use the same
// number.
constexpr int kMousePointer = -1;

bool IsDown(const InputEvent& e) {
    return (e.kind == InputEvent::Kind::MouseDown && e.button == 0) ||
           (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began);
}
bool IsUp(const InputEvent& e) {
    return (e.kind == InputEvent::Kind::MouseUp && e.button == 0) ||
           (e.kind == InputEvent::Kind::Touch &&
            (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled));
}
bool IsMove(const InputEvent& e) {
    return e.kind == InputEvent::Kind::MouseMove ||
           (e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Moved);
}
int PointerOf(const InputEvent& e) {
    return e.kind == InputEvent::Kind::Touch ? e.touchId : kMousePointer;
}
}  // namespace

void UiSystem::Layout(const World& world, float w, float h) {
    // Cleared before the early return, so that no graphics of vanished canvases stay behind.
    elements_.clear();
    // Finding the canvases looks at every component of the world: not when there are none.
    if (Canvas::LiveCount() == 0) return;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    // Stable, so canvases of equal order keep the order they were found in: orders 1, 0, 1 become
    // 0, first 1, second 1.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Rect screen{0, 0, w, h};
    for (Canvas* c : canvases) Visit(c->gameObject(), screen, c->ScaleFor(w, h), true);
}

void UiSystem::Visit(const GameObject& obj, const Rect& parent, float scale, bool isCanvas) {
    // Returning here drops the whole subtree. A disabled graphic, by contrast, is only left out
    // itself and its children are still visited.
    if (!obj.activeInHierarchy() || obj.destroying()) return;
    Rect r = parent;
    // A root canvas takes the full screen whatever its own rect transform says. An object without
    // a rect transform passes its parent's rectangle on to its children.
    if (!isCanvas)
        if (auto* rt = obj.GetComponent<RectTransform>()) r = rt->Place(parent, scale);
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            elements_.push_back({g, r});
    for (Transform* child : obj.transform().children()) Visit(child->gameObject(), r, scale, false);
}

const UiElement* UiSystem::HitTest(Vec2 p) const {
    // Graphics that are no raycast targets are skipped, so the search goes on to what lies
    // beneath. The result points into elements_ and is valid until the next Layout.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->graphic->raycastTarget && it->rect.Contains(p)) return &*it;
    return nullptr;
}

Selectable* UiSystem::ControlOf(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        // Returned even when it is disabled: it then still hides controls further up, and the
        // caller decides whether it may act. The root canvas object is itself searched before the
        // loop stops.
        if (auto* s = o->GetComponent<Selectable>()) return s;
        if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}

void UiSystem::HandlePointer(std::vector<InputEvent>& events) {
    for (auto& e : events) {
        bool down = IsDown(e), up = IsUp(e), move = IsMove(e);
        if (!down && !up && !move) continue;
        int id = PointerOf(e);
        auto pressed = presses_.find(id);
        if (down) {
            const UiElement* hit = HitTest(e.position);
            if (!hit) continue;
            // Consumed before any control is looked for, so a plain panel or a disabled button
            // also keeps the tap from the world.
            e.consumed = true;
            GameObject& target = hit->graphic->gameObject();
            Trace::Add("ui-tap", target.Path());
            Selectable* control = ControlOf(target);
            if (!control || !control->IsInteractable()) continue;
            presses_[id] = control;
            if (auto r = ScreenRectOf(control->gameObject())) control->PointerDown(e.position, *r);
        } else if (move) {
            if (pressed == presses_.end()) continue;
            e.consumed = true;
            Selectable* control = pressed->second.get();
            // The press stays recorded while its control cannot act, so dragging resumes if it
            // becomes interactable again before the release.
            if (!control || !control->IsInteractable()) continue;
            if (auto r = ScreenRectOf(control->gameObject())) control->PointerDrag(e.position, *r);
        } else {
            const UiElement* hit = HitTest(e.position);
            if (pressed == presses_.end()) {
                if (hit) e.consumed = true;  // the UI covers the world there
                continue;
            }
            e.consumed = true;
            Selectable* control = pressed->second.get();
            // Forgotten before the checks and the callback, so the press ends even when the
            // control is gone or disabled.
            presses_.erase(pressed);
            if (!control || !control->IsInteractable()) continue;
            // Controls are compared, not graphics: pressing a button's background and releasing on
            // its label still counts as inside. A canceled touch is never inside, so it clicks
            // nothing, but the control still gets its PointerUp.
            bool inside = hit && e.phase != TouchPhase::Canceled &&
                          ControlOf(hit->graphic->gameObject()) == control;
            if (auto r = ScreenRectOf(control->gameObject()))
                control->PointerUp(e.position, *r, inside);
        }
    }
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> out;
    out.reserve(elements_.size());
    for (auto& el : elements_) {
        UiDrawItem d;
        // Everything is copied by value, so the items remain usable after the graphics are gone or
        // laid out again.
        d.path = el.graphic->gameObject().Path();
        d.kind = el.graphic->kind();
        d.rect = el.rect;
        d.color = el.graphic->color;
        if (auto* t = dynamic_cast<const Text*>(el.graphic)) d.text = t->text();
        if (auto* img = dynamic_cast<const Image*>(el.graphic)) {
            d.rect = img->FilledRect(el.rect);
            if (img->type == ImageType::Filled) d.fill = img->fillAmount();
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace engine
