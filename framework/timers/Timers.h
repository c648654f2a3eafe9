#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Time.h"

namespace framework {

// Delayed calls on game time: `After(0.1, fn)` calls `fn` once, in the first frame whose game
// time has reached the moment of the call plus 0.1 seconds (a paused game, time scale 0, holds
// them). A timer can be cancelled until it fires. One per run, installed by RegisterTimers.
class Timers {
  public:
    using Id = uint64_t;  // 0 is never a timer

    // Reads the game time from `clock`; without one, the time is the last advance's.
    explicit Timers(const engine::TimeState* clock = nullptr) : clock_(clock) {}

    // `seconds` from now on game time. A negative delay fires in the next advance; a delay that
    // is not a number, or an empty function, is refused (logged, 0 returned).
    Id After(double seconds, std::function<void()> fn);
    // False when the timer already fired, was cancelled or never existed.
    bool Cancel(Id id);
    bool Pending(Id id) const;
    size_t pendingCount() const { return entries_.size(); }

    // Fires every timer due at game time `now`, earliest first (equal times in the order they
    // were made). A timer made by a firing one waits for the next advance.
    void Advance(double now);
    double now() const;

    // The running game's timers; null in a run without the framework installed.
    static Timers* Current();

  private:
    struct Entry {
        double due;
        Id id;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    const engine::TimeState* clock_;
    double now_ = 0;
    Id next_ = 1;
};

// The framework timer facade for game code.
class Timer {
  public:
    // Logs an error and returns 0 when the run has no timers.
    static Timers::Id After(double seconds, std::function<void()> fn);
    static bool Cancel(Timers::Id id);
};

}  // namespace framework
