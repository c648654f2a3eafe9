#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The phases of one frame, in the order they run. Subsystems add their steps to them when they
// are installed; within a phase, steps run by rising `order` (then in the order they were added).
enum class FramePhase : uint8_t {
    Time,        // the clock advances
    Input,       // this frame's input is applied, taps are delivered
    Start,       // pending Start calls
    FixedStep,   // run once per fixed step that the game time allows
    Update,      // Update, then what follows it (agents)
    Sequences,   // due sequences and delayed calls
    LateUpdate,  // LateUpdate, deferred destroys
    Render,      // cameras in depth order
    Overlay,     // the immediate-mode overlay passes
    EndOfFrame,  // end-of-frame waits, destroys, scene switches
    Count
};
constexpr size_t kFramePhaseCount = static_cast<size_t>(FramePhase::Count);
const char* FramePhaseName(FramePhase p);

class FrameLoop {
  public:
    using Step = std::function<void()>;

    void Add(FramePhase phase, int order, std::string name, Step step);
    void Run(FramePhase phase) const {
        for (const Entry& e : phases_[static_cast<size_t>(phase)]) e.step();
    }
    // "Update: world.Update(0), nav.agents(10)": what runs, for the notes and the tests.
    std::vector<std::string> StepNames(FramePhase phase) const;

  private:
    struct Entry {
        int order;
        std::string name;
        Step step;
    };
    std::array<std::vector<Entry>, kFramePhaseCount> phases_;
};

}  // namespace engine
