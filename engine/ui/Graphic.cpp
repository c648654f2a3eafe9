#include "engine/ui/Graphic.h"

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
