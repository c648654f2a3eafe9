// expect-playing and expect-stopped on animations: an Animation by the name of its clip, an
// Animator by its current state's name or the name of the clip that state plays.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Runner.h"

using apptest::Fixture;
using apptest::Outcome;
using apptest::Play;

namespace {

// A script and what becomes of it: it holds (failure nullptr), or the line `failedLine` fails
// with a message containing `failure`.
struct ScriptCase {
    const char* script;
    int failedLine;
    const char* failure;
};
void PrintTo(const ScriptCase& c, std::ostream* os) {
    for (const char* p = c.script; *p; ++p)
        *os << (*p == '\n' ? std::string("\\n") : std::string(1, *p));
}

class AnimPlayingChecks : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(AnimPlayingChecks, HoldOrFailWithWhatIsPlaying) {
    const ScriptCase& c = GetParam();
    Outcome r = Play(c.script, {}, Fixture("anim"));
    if (!c.failure) {
        EXPECT_EQ(r.result.exitCode, 0) << r.err;
        EXPECT_EQ(r.result.failed, 0) << r.err;
        return;
    }
    EXPECT_EQ(r.result.exitCode, 1) << r.err;
    EXPECT_EQ(r.result.failed, 1) << r.err;
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("s.play:" + std::to_string(c.failedLine) + ": ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.failure), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, AnimPlayingChecks,
    ::testing::Values(
        // The door plays its 1 s clip "swing" once, from the start.
        ScriptCase{"0.5 expect-playing Door swing", 0, nullptr},
        ScriptCase{"0.5 expect-stopped Door sway", 0, nullptr},
        ScriptCase{"0.5 expect-playing Door sway", 1,
                   "expected 'Door' to be playing 'sway', got Animation playing 'swing'"},
        ScriptCase{"0.5 expect-stopped Door", 1,
                   "expected 'Door' to have stopped playing anything, got Animation playing "
                   "'swing'"},
        ScriptCase{"1.5 expect-stopped Door", 0, nullptr},
        ScriptCase{"1.5 expect-playing Door swing", 1, "got Animation stopped"},
        ScriptCase{"0.5 call Door Stop\n0.6 expect-stopped Door swing\n0.6 expect-stopped Door", 0,
                   nullptr},
        // The walker idles in state "Idle", which plays the clip "sway" (2 s).
        ScriptCase{"0.5 expect-playing Walker Idle\n0.5 expect-playing Walker sway", 0, nullptr},
        ScriptCase{"0.5 expect-stopped Walker Walk", 0, nullptr},
        ScriptCase{"0.5 expect-playing Walker Walk", 1,
                   "expected 'Walker' to be playing 'Walk', got Animator playing 'Idle'"},
        ScriptCase{"0.5 expect-stopped Walker", 1, "got Animator playing 'Idle'"},
        // Idle leaves for Walk at the end of its 2 s clip.
        ScriptCase{"2.5 expect-playing Walker Walk\n2.5 expect-stopped Walker Idle\n"
                   "2.5 expect-stopped Walker sway",
                   0, nullptr},
        ScriptCase{"2.5 expect-playing Walker sway", 1, "got Animator playing 'Walk'"},
        ScriptCase{"0.5 expect-playing Plain swing", 1, "got no component that plays clips"}));

}  // namespace
