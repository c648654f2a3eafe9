/*
 * Keeps one list of steps per frame phase, sorted as steps are added, so running a phase is a
 * plain walk.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

namespace engine {

const char* FramePhaseName(FramePhase p) {
    static constexpr const char* names[] = {"Time",    "Input",     "Start",      "FixedStep",
                                            "Update",  "Sequences", "LateUpdate", "Render",
                                            "Overlay", "EndOfFrame"};
    return names[static_cast<size_t>(p)];
}

void FrameLoop::Add(FramePhase phase, int order, std::string name, Step step) {
    auto& list = phases_[static_cast<size_t>(phase)];
    // upper_bound lands after equal orders: with 0, 10, 10 present, a new 10 goes to index 3 and a
    // 5 to index 1.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, Entry{order, std::move(name), std::move(step)});
}

std::vector<std::string> FrameLoop::StepNames(FramePhase phase) const {
    std::vector<std::string> out;
    for (const Entry& e : phases_[static_cast<size_t>(phase)]) out.push_back(e.name);
    return out;
}

}  // namespace engine
