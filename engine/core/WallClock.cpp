/*
 * Gives the fixed moment of the current run's WallClock service, or else the system time in the
 * local zone.
 */
#include "engine/core/WallClock.h"

#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

LocalDateTime WallClock::Now() {
    if (Runtime* run = Runtime::TryCurrent())
        if (auto* clock = run->services().TryGet<WallClock>()) return clock->fixed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace engine
