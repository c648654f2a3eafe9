#pragma once

namespace engine {

// Whether the mouse cursor is drawn, for one run (it starts shown).
struct CursorState {
    bool visible = true;
};

// The mouse cursor, for game code. Changes are traced as "cursor" shown/hidden.
class Cursor {
  public:
    static bool visible();
    static void SetVisible(bool on);
};

}  // namespace engine
