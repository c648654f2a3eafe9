#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

template <class T>
class ClassBuilder;

// Anything a canvas draws. A graphic with `raycastTarget` takes the taps that land on it (and
// hands them to the button, slider or toggle on it or above it); one without lets them through.
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Its rect transform, added when the object has none yet.
    RectTransform& rectTransform();
    // What the draw list calls it: "text", "image", "raw-image".
    virtual const char* kind() const = 0;

  protected:
    template <class T>
    static void DescribeGraphic(ClassBuilder<T>& c);
};

// A text label. Every change of its text shows in the trace as "ui-text".
class Text : public Graphic {
    // Declared first: scenes list the text before the font size.
    std::string text_;

  public:
    Text() { color = Color(50.f / 255, 50.f / 255, 50.f / 255, 1); }
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const char* kind() const override { return "text"; }

    static void Describe(ClassBuilder<Text>& c);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
constexpr auto EnumNames(ImageType) {
    return std::array{std::pair{"Simple", ImageType::Simple},
                      std::pair{"Sliced", ImageType::Sliced}, std::pair{"Tiled", ImageType::Tiled},
                      std::pair{"Filled", ImageType::Filled}};
}
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
constexpr auto EnumNames(FillMethod) {
    return std::array{std::pair{"Horizontal", FillMethod::Horizontal},
                      std::pair{"Vertical", FillMethod::Vertical},
                      std::pair{"Radial90", FillMethod::Radial90},
                      std::pair{"Radial180", FillMethod::Radial180},
                      std::pair{"Radial360", FillMethod::Radial360}};
}

// A sprite in a rectangle. A Filled image shows only `fillAmount` (0 to 1) of it, growing from
// `fillOrigin` in the direction of `fillMethod`:
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90, a quarter turn about a corner: 0 bottom left, 1 top left, 2 top right,
//     3 bottom right.
//   Radial180, a half turn about the middle of an edge: 0 bottom, 1 left, 2 top, 3 right.
//   Radial360, a whole turn about the centre, starting towards an edge: 0 bottom, 1 right,
//     2 top, 3 left.
// A radial fill turns clockwise on the screen with `fillClockwise`, else the other way.
class Image : public Graphic {
  public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
    // The part of the rectangle a Horizontal or Vertical fill covers (the whole rect otherwise).
    Rect FilledRect(const Rect& r) const;
    // The outline of what a Filled image shows of `r`, as a convex polygon in order round it
    // (the pivot of a radial fill first, so it draws as a triangle fan); empty when nothing
    // shows, the four corners of the rectangle for an image that is not filled.
    std::vector<Vec2> FillShape(const Rect& r) const;
    const char* kind() const override { return "image"; }

    void Awake() { fillAmount_ = Mathf::Clamp01(fillAmount_); }

    static void Describe(ClassBuilder<Image>& c);

  private:
    float fillAmount_ = 1;
};

// A texture in a rectangle, showing the `uvRect` part of it.
class RawImage : public Graphic {
  public:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    const char* kind() const override { return "raw-image"; }

    static void Describe(ClassBuilder<RawImage>& c);
};

}  // namespace engine
