#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

// Space kept free inside a control's rectangle, in pixels.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
    // `r` without this border (never narrower or lower than nothing).
    Rect Remove(Rect r) const;
};

// How a control looks in one of its states.
struct GUIStyleState {
    Color textColor = Color::white();
    Color background = Color::clear();  // the panel behind the text; alpha 0 draws none
};

// How one kind of control is drawn: per state (normal, pointer over it, held down), the text's
// size, where it sits in the rectangle, whether long lines wrap, and the border kept free.
struct GUIStyle {
    GUIStyleState normal, hover, active;
    int fontSize = 0;  // pixels; 0 takes the skin's
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    RectOffset padding;
};

// The look of the immediate-mode overlay: a font and its size, and a style for each kind of
// control. Plain data: a component sets it as the overlay's current skin (`GUI::SetSkin`) and
// the overlay's draws carry what it decides.
struct GUISkin {
    std::string font;  // a font file of content/fonts; empty: the game's own
    int fontSize = 18;
    GUIStyle label, button, box;

    // The default skin: white text, labels from the top left, buttons and boxes on a dark
    // translucent panel (lighter under the pointer and held), their captions in the middle.
    GUISkin();
    // What the overlay draws with when no skin is set.
    static const GUISkin& Default();
};

}  // namespace engine
