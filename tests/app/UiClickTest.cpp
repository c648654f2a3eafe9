/*
 * Plays short scripts on the "ui" fixture and judges each run by its exit code, check count and
 * error text. Two scripts must see a tap end at the button's listener; the parameterised clicks
 * must fail, with a message that tells what the tap would have met.
 */
#include <gtest/gtest.h>

#include "support/Runner.h"

using apptest::Fixture;
using apptest::Outcome;
using apptest::Play;

namespace {

TEST(RunnerClick, AUiButtonIsClickedByATapOnItsRectangleAndTheWorldBehindSeesNothing) {
    Outcome r = Play(
        "0 set-pref taps int 0\n"
        "0.5 click Canvas/Ok\n"
        "1 expect-log clicked Listener\n"
        "1 expect-pref taps 0\n",
        {}, Fixture("ui"));
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // The click counts as a check beside the two expectations, while set-pref does not: four
    // lines, three checks.
    EXPECT_EQ(r.result.checks, 3);
}

TEST(RunnerClick, ATapAimedAtAWorldObjectUnderTheUiGoesToTheUi) {
    // "Behind" is at the centre of the screen, under the Ok button.
    Outcome r = Play(
        "0 set-pref taps int 0\n"
        "0.5 tap Behind\n"
        "1 expect-pref taps 0\n"
        "1 expect-log clicked Listener\n",
        {}, Fixture("ui"));
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
}

struct BadClick {
    const char* target;
    const char* failure;
};
// GoogleTest finds this by argument lookup and prints the target for a parameter instead of its
// raw bytes.
void PrintTo(const BadClick& c, std::ostream* os) {
    *os << c.target;
}
class RunnerBadClick : public ::testing::TestWithParam<BadClick> {};

TEST_P(RunnerBadClick, FailsWithWhatTheTapWouldHit) {
    const BadClick& c = GetParam();
    Outcome r = Play(std::string("0.5 click ") + c.target + "\n", {}, Fixture("ui"));
    EXPECT_EQ(r.result.exitCode, 1) << c.target;
    // Searched for, not compared whole, as the message is only part of the error output.
    EXPECT_NE(r.err.find(c.failure), std::string::npos) << c.target << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerBadClick,
    ::testing::Values(
        BadClick{"Canvas/Covered",
                 "expected the tap at (150.0, 150.0) to reach 'Canvas/Covered', got "
                 "'Canvas/Cover' over it"},
        BadClick{"Canvas/Label",
                 "expected the tap at (1080.0, 690.0) to reach 'Canvas/Label', got nothing"},
        BadClick{"Canvas/Away", "expected 'Canvas/Away' on the 1280x720 screen, got its centre"},
        BadClick{"Canvas/Nowhere", "expected an active object 'Canvas/Nowhere'"}));

}  // namespace
