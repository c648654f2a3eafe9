/*
 * Checks delayed calls both through Timer in a running world, where frames move the game time on,
 * and directly on a Timers queue moved by Advance. An id of 0 means that the request was refused;
 * another id can be cancelled until its call has fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayerRig.h"
#include "framework/timers/Timers.h"

using namespace fwtest;

namespace {
struct TimerCase {
    const char* title;
    double delay;
    bool cancel;
    double firesAt;  // game time of the frame it fires in; < 0: never
};
}  // namespace

class DelayedCalls : public ::testing::TestWithParam<TimerCase> {};

TEST_P(DelayedCalls, FireOnceAtTheirDelayAndNotAfterCancel) {
    const TimerCase& c = GetParam();
    test::TestWorld w{FrameworkRun()};
    w.Tick();
    const double made = w.time();
    std::vector<double> fired;
    const framework::Timers::Id id = Timer::After(c.delay, [&] { fired.push_back(w.time()); });
    ASSERT_NE(id, 0u);
    if (c.cancel) {
        EXPECT_TRUE(Timer::Cancel(id));
    }
    // Longer than the longest delay of 1.25 s, which also leaves time for a second firing to show.
    w.RunFor(2);
    if (c.firesAt < 0) {
        EXPECT_TRUE(fired.empty());
    } else {
        ASSERT_EQ(fired.size(), 1u);
        // The first frame at or after the due time.
        EXPECT_GE(fired[0] + 1e-9, made + c.firesAt);
        EXPECT_LT(fired[0], made + c.firesAt + 1.0 / 60 + 1e-9);
    }
    EXPECT_FALSE(Timer::Cancel(id));  // fired or cancelled: gone
}

// A negative delay counts as already due, so its call comes within the next frame.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedCalls,
                         ::testing::Values(TimerCase{"Short", 0.1, false, 0.1},
                                           TimerCase{"Longer", 1.25, false, 1.25},
                                           TimerCase{"Negative", -1, false, 0},
                                           TimerCase{"Cancelled", 0.1, true, -1}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(TimerOrder, EarliestFirstAndATimerMadeWhileFiringWaits) {
    framework::Timers t;
    std::vector<std::string> calls;
    t.After(0.3, [&] { calls.push_back("late"); });
    t.After(0.1, [&] {
        calls.push_back("early");
        // Already due when made, but held for the next Advance. Otherwise a call that keeps making
        // zero-delay timers would never let Advance return.
        t.After(0, [&] { calls.push_back("made"); });
    });
    t.After(0.1, [&] { calls.push_back("early2"); });
    t.Advance(0.5);
    // Calls go by due time, and equal times keep the order in which they were made.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "early2", "late"}));
    t.Advance(0.5);
    EXPECT_EQ(calls.back(), "made");
    EXPECT_EQ(t.pendingCount(), 0u);
}

TEST(TimerOrder, BadRequestsAreRefusedWithAnError) {
    test::TestWorld w{FrameworkRun()};
    EXPECT_EQ(Timer::After(std::numeric_limits<double>::quiet_NaN(), [] {}), 0u);
    EXPECT_EQ(Timer::After(1, {}), 0u);
    EXPECT_EQ(w.log().ErrorCount(), 2u);
}

TEST(TimerOrder, ARunWithoutTheFrameworkSaysSo) {
    // Built without options, so no module registers the timers and After has nothing to queue in.
    test::TestWorld w;
    EXPECT_EQ(Timer::After(1, [] {}), 0u);
    EXPECT_TRUE(w.log().Contains("no timers"));
}

TEST(TimerOrder, APausedGameHoldsThem) {
    test::TestWorld w{FrameworkRun()};
    w.Tick();
    int fired = 0;
    Timer::After(0.2, [&] { ++fired; });
    // Delays run on scaled game time: a second at scale 0 uses up none of the 0.2 s.
    Time::SetTimeScale(0);
    w.RunFor(1);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1);
    w.RunFor(0.25);
    EXPECT_EQ(fired, 1);
}
