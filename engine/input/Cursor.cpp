/*
 * Reads and sets the current run's cursor flag; setting the value it already has adds no trace
 * entry.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

bool Cursor::visible() {
    return Runtime::Current().Get<CursorState>().visible;
}

void Cursor::SetVisible(bool on) {
    CursorState& c = Runtime::Current().Get<CursorState>();
    if (c.visible == on) return;
    c.visible = on;
    Trace::Add("cursor", on ? "shown" : "hidden");
}

}  // namespace engine
