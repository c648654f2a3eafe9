#pragma once
// SIGINT and SIGTERM during a run: the handler only notes the signal; the run loop sees it
// between frames, saves the preferences and ends with 128 + the signal's number.

namespace runner {

class StopSignals {
  public:
    // Installs the handlers; the previous ones come back when this goes.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal received since the handlers went in, or 0.
    static int received();
};

}  // namespace runner
