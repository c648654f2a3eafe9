/*
 * Works out how large a canvas unit is and where elements land on the screen. ScreenRectOf finds
 * the topmost canvas, takes its scale for the current screen and narrows the full-screen rectangle
 * down the parent chain, one RectTransform::Place at a time. Canvases also enter and leave the
 * UiSystem's list as they are enabled, disabled and destroyed.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(float w, float h) const {
    // A factor of zero or less counts as 1, which keeps the scale positive for
    // RectTransform::size, which divides by it.
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float byWidth = std::log2(w / referenceResolution.x);
    float byHeight = std::log2(h / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. For an 800x600 reference, a
    // 1600x300 screen gives 1 and -1, so a match of 0.5 yields 2^0 = 1.
    return std::exp2(Mathf::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

float Canvas::scale() const {
    return ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

uint64_t Canvas::NextMade() {
    static uint64_t made = 0;
    // Counts up before returning, so the first number is 1 and 0 is never given out.
    return ++made;
}

void Canvas::OnEnable() {
    if (listed_) return;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* ui = rt->TryGet<UiSystem>()) {
            ui->AddCanvas(this);
            // Set only once the canvas was really added, so an enable without a UiSystem can be
            // retried by a later one.
            listed_ = true;
        }
}

void Canvas::Unlist() {
    if (!listed_) return;
    // Cleared first, so a destroy that follows a disable does not remove the canvas twice.
    listed_ = false;
    if (auto* rt = Runtime::TryCurrent())
        if (auto* ui = rt->TryGet<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::OnDisable() {
    Unlist();
}
void Canvas::OnDestroy() {
    Unlist();
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the canvas does not find itself.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.field("sortingOrder", &Canvas::sortingOrder)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .property("scale", &Canvas::scale);
}

Rect RectTransform::Place(const Rect& p, float scale) const {
    float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
    float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
    // With anchors 0 and 1 the area is the parent's full width, so a sizeDelta.x of -20 leaves it
    // 20 units narrower.
    float w = (maxX - minX) + sizeDelta.x * scale;
    float h = (maxY - minY) + sizeDelta.y * scale;
    // The pivot sits at the anchor area's pivot point, moved by the anchored position.
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x * scale;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y * scale;
    // Steps back from the pivot to the corner. With the default fields, an 800x600 parent at the
    // origin and scale 2, the pivot is at (400, 300) and the size 200x200, giving a corner of
    // (300, 200).
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Canvas* RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    // Goes on past the first canvas found, so the topmost one wins over nested ones.
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

std::optional<Rect> ScreenRectOf(const GameObject& obj) {
    Canvas* root = RootCanvasOf(obj);
    if (!root) return std::nullopt;
    std::vector<const GameObject*> chain;  // from the object up to the root canvas
    for (const GameObject* o = &obj; o; o = o->parent()) {
        chain.push_back(o);
        if (o == &root->gameObject()) break;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float scale = root->ScaleFor(w, h);
    Rect r{0, 0, w, h};
    // Runs from the root's child down to the object, since each rectangle needs its parent's. The
    // root, last in the chain, is skipped because it covers the screen; for the root itself the
    // loop does not run.
    for (size_t i = chain.size() - 1; i-- > 0;)
        if (auto* rt = chain[i]->GetComponent<RectTransform>()) r = rt->Place(r, scale);
    return r;
}

std::optional<Rect> RectTransform::screenRect() const {
    return ScreenRectOf(gameObject());
}

Vec2 RectTransform::size() const {
    auto r = screenRect();
    // Without a canvas there is no parent area to stretch over, so sizeDelta alone is the answer.
    if (!r) return sizeDelta;
    Canvas* root = RootCanvasOf(gameObject());
    float s = root ? root->scale() : 1;
    return {r->width / s, r->height / s};
}

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
