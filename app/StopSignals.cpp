/*
 * While a StopSignals object lives, SIGINT and SIGTERM only store their number in a flag that
 * received() reads; its destructor puts the saved handling back.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace runner {

namespace {
volatile std::sig_atomic_t g_received = 0;
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

extern "C" void OnStopSignal(int sig) {
    g_received = sig;
}
}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so an earlier run's signal does not count.
    g_received = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

int StopSignals::received() {
    return g_received;
}

}  // namespace runner
