#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Registry.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

template <class T>
void Graphic::DescribeGraphic(ClassBuilder<T>& c) {
    c.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Trace::Add("ui-text", gameObject().Path(), text_);
}

void Text::Describe(ClassBuilder<Text>& c) {
    DescribeGraphic(c);
    c.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .method("SetText", &Text::SetText);
}

Rect Image::FilledRect(const Rect& r) const {
    if (type != ImageType::Filled) return r;
    float f = fillAmount();
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f;
        return {fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * f;
        return {r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h};
    }
    return r;
}

namespace {

constexpr float kDegrees = 3.14159265358979f / 180;

// Where a ray from `from` (inside `r` or on its edge) at `angle` degrees leaves the rectangle.
Vec2 Exit(const Rect& r, Vec2 from, float angle) {
    // Whole quarter turns are exact, so an edge of the fill lies on the rectangle's edge.
    float a = std::fmod(angle, 360.f);
    if (a < 0) a += 360;
    float dx = a == 90 || a == 270 ? 0 : std::cos(a * kDegrees);
    float dy = a == 0 || a == 180 ? 0 : std::sin(a * kDegrees);
    float t = std::numeric_limits<float>::infinity();
    if (dx > 0) t = std::min(t, (r.x + r.width - from.x) / dx);
    if (dx < 0) t = std::min(t, (r.x - from.x) / dx);
    if (dy > 0) t = std::min(t, (r.y + r.height - from.y) / dy);
    if (dy < 0) t = std::min(t, (r.y - from.y) / dy);
    if (!std::isfinite(t)) return from;
    return {from.x + dx * t, from.y + dy * t};
}

}  // namespace

std::vector<Vec2> Image::FillShape(const Rect& r) const {
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    auto quad = [](const Rect& q) {
        return std::vector<Vec2>{{q.x, q.y},
                                 {q.x + q.width, q.y},
                                 {q.x + q.width, q.y + q.height},
                                 {q.x, q.y + q.height}};
    };
    if (type != ImageType::Filled) return quad(r);
    const float f = fillAmount();
    if (f <= 0) return {};
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)
        return quad(FilledRect(r));
    // The pivot and the range of angles (degrees, anticlockwise from +x, y up) the fill sweeps.
    const int o = ((fillOrigin % 4) + 4) % 4;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    Vec2 pivot;
    float low = 0, sweep = 0;
    if (fillMethod == FillMethod::Radial90) {
        static constexpr float kLow[4] = {0, 270, 180, 90};
        pivot = corners[o == 0 ? 0 : o == 1 ? 3 : o == 2 ? 2 : 1];
        low = kLow[o];
        sweep = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr float kLow[4] = {0, 270, 180, 90};
        const Vec2 mids[4] = {{cx, r.y}, {r.x, cy}, {cx, r.y + r.height}, {r.x + r.width, cy}};
        pivot = mids[o];
        low = kLow[o];
        sweep = 180;
    } else {
        static constexpr float kStart[4] = {270, 0, 90, 180};
        pivot = {cx, cy};
        low = fillClockwise ? kStart[o] - 360 : kStart[o];
        sweep = 360;
    }
    // Clockwise runs from the top of the range down; the other way from the bottom up.
    const float start = fillClockwise ? low + sweep : low;
    const float dir = fillClockwise ? -1.f : 1.f;
    const float turned = sweep * f;
    std::vector<Vec2> shape{pivot, Exit(r, pivot, start)};
    // The corners the sweep passes, in the order it passes them.
    std::pair<float, Vec2> passed[4];
    int n = 0;
    for (const Vec2& c : corners) {
        if (c.x == pivot.x && c.y == pivot.y) continue;
        float a = c.y == pivot.y   ? (c.x > pivot.x ? 0.f : 180.f)
                  : c.x == pivot.x ? (c.y > pivot.y ? 90.f : 270.f)
                                   : std::atan2(c.y - pivot.y, c.x - pivot.x) / kDegrees;
        float along = std::fmod(dir * (a - start), 360.f);
        if (along < 0) along += 360;
        // A corner on the first or last edge of the fill is that edge's end point already.
        constexpr float kSame = 1e-3f;
        if (along > kSame && along < turned - kSame) passed[n++] = {along, c};
    }
    // At most four: an insertion sort (std::sort over a fixed array trips g++'s bounds warning).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && passed[j].first < passed[j - 1].first; --j)
            std::swap(passed[j], passed[j - 1]);
    for (int i = 0; i < n; ++i) shape.push_back(passed[i].second);
    shape.push_back(Exit(r, pivot, start + dir * turned));
    return shape;
}

void Image::Describe(ClassBuilder<Image>& c) {
    DescribeGraphic(c);
    c.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scenes
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .method("SetFillAmount", &Image::SetFillAmount);
}

void RawImage::Describe(ClassBuilder<RawImage>& c) {
    DescribeGraphic(c);
    c.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
