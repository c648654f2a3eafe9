#include "engine/gui/GUISkin.h"

#include <algorithm>

namespace engine {

Rect RectOffset::Remove(Rect r) const {
    return {r.x + left, r.y + top, std::max(0.f, r.width - left - right),
            std::max(0.f, r.height - top - bottom)};
}

GUISkin::GUISkin() {
    for (GUIStyle* panel : {&button, &box}) {
        panel->alignment = TextAnchor::MiddleCenter;
        panel->normal.background = {0.1f, 0.1f, 0.1f, 0.6f};
        panel->hover = panel->normal;
        panel->active = panel->normal;
    }
    // A box does not answer the pointer; a button shows it is under it and held.
    button.hover.background = {0.2f, 0.2f, 0.2f, 0.65f};
    button.active.background = {0.3f, 0.3f, 0.3f, 0.75f};
}

const GUISkin& GUISkin::Default() {
    static const GUISkin skin;
    return skin;
}

}  // namespace engine
