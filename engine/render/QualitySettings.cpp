/*
 * Keeps the quality level in the current Runtime's QualityState, so each access needs a current
 * Runtime.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

QualityState& QualitySettings::state() {
    return Runtime::Current().Get<QualityState>();
}
int QualitySettings::GetQualityLevel() {
    return state().level;
}
void QualitySettings::SetQualityLevel(int level, bool) {
    QualityState& q = state();
    // Out-of-range levels are clamped: with six names, 9 becomes 5 and -2 becomes 0. `names` must
    // not be empty, or the upper bound falls below zero.
    q.level = std::clamp(level, 0, static_cast<int>(q.names.size()) - 1);
    Trace::Add("quality", std::to_string(q.level), q.names[static_cast<size_t>(q.level)]);
}
const std::vector<std::string>& QualitySettings::names() {
    return state().names;
}

}  // namespace engine
