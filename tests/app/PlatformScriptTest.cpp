// The play-script commands that check the platform: fields and properties, clips playing, trace
// events, destroyed objects, switches, calls of up to two arguments, the screen, the accelerometer.
#include <gtest/gtest.h>

#include <string>

#include "PlatformProbes.h"

using apptest::Outcome;
using apptest::PlayOnStage;

namespace {

// A script and what becomes of it: it holds (failure nullptr), or the line `failedLine` fails
// with a message containing `failure`.
struct ScriptCase {
    const char* script;
    // Counted from 1, as in the runner's messages. Cases that hold put 0 here, and it is then not
    // read.
    int failedLine;
    // Just a fragment of the message, so a case can pin the part it is about and leave the rest
    // free.
    const char* failure;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter.
// Line breaks in the script are written as \n, which keeps each case on one line of the test
// output.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    for (const char* p = c.script; *p; ++p)
        *os << (*p == '\n' ? std::string("\\n") : std::string(1, *p));
}

// Shared by the suites whose scripts get as far as running. A script that holds must exit with 0
// and no failures; one that doesn't must exit with 1 and exactly one failure, reported on the
// first line of the error output. Usage errors exit with 2 and so have a test body of their own.
void ExpectOutcome(const ScriptCase& c) {
    Outcome r = PlayOnStage(c.script);
    if (!c.failure) {
        EXPECT_EQ(r.result.exitCode, 0) << r.err;
        EXPECT_EQ(r.result.failed, 0) << r.err;
        return;
    }
    EXPECT_EQ(r.result.exitCode, 1) << r.err;
    EXPECT_EQ(r.result.failed, 1) << r.err;
    // When there is no line break, find returns npos and substr takes the whole output, so a
    // one-line message works as well.
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("s.play:" + std::to_string(c.failedLine) + ": ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.failure), std::string::npos) << r.err;
}

// Each case compares one field or property at time 1, with the failing ones also pinning how the
// found value is printed.
class FieldChecks : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(FieldChecks, HoldOrFailWithWhatWasFound) {
    ExpectOutcome(GetParam());
}

// The cases mark out how a script value is compared with each type. Numbers have a small
// tolerance, applied to vector components as well: 0.50004 matches 0.5 but 0.501 does not, and
// 3.00002 matches 3 but 3.01 does not. A quoted "3" is text and never equals the number 3, and 1
// does not stand for true. Text can be written bare when it is one word, as with on. An object
// reference is given by path, with or without the @, and an empty one is matched by none.
INSTANTIATE_TEST_SUITE_P(
    Runner, FieldChecks,
    ::testing::Values(
        ScriptCase{"1 expect-field Gauge GaugeProbe.count 3", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.count 4", 1,
                   "expected GaugeProbe.count of 'Gauge' = 4, got 3"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.count 3.00001", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.count \"3\"", 1, "got 3"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.level 0.50004", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.level 0.501", 1, "= 0.501, got 0.5"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.level high", 1, "= high, got 0.5"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.lit true", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.lit false", 1, "= false, got true"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.lit 1", 1, "got true"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.label \"two words\"", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.label two", 1, "got \"two words\""},
        ScriptCase{"1 expect-field Gauge GaugeProbe.offset [1, 2, 3]", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.offset [1,2,3.00002]", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.offset [1,2,3.01]", 1, "got [1,2,3]"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.target Left/Twin", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.target @Left/Twin", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.target Right/Twin", 1, "got 'Left/Twin'"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.target @Left/Twin:GaugeProbe", 1,
                   "got 'Left/Twin'"},  // the object, not its component
        ScriptCase{"1 expect-field Left/Twin GaugeProbe.target none", 0, nullptr},
        ScriptCase{"1 expect-field Left/Twin GaugeProbe.target Gauge", 1, "got none"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.doubled 6", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.status on", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.status off", 1,
                   "expected GaugeProbe.status of 'Gauge' = off, got \"on\""},
        ScriptCase{"1 expect-field Gauge GaugeProbe.enabled true", 0, nullptr},
        ScriptCase{"1 expect-field Gauge GaugeProbe.marks 1", 1,
                   "got a field of type array, which a script cannot compare"},
        ScriptCase{"1 expect-field Radio AudioSource.volume 1", 0, nullptr},
        ScriptCase{"1 expect-field Radio AudioSource.clip hum", 0, nullptr},  // an asset by name
        ScriptCase{"1 expect-field Radio AudioSource.clip creak", 1, "= creak, got 'hum'"},
        ScriptCase{"1 expect-field Sleeper GaugeProbe.count 3", 0, nullptr},  // inactive too
        // Two objects of one name are told apart by path.
        ScriptCase{"1 expect-field Left/Twin GaugeProbe.count 1\n"
                   "1 expect-field Right/Twin GaugeProbe.count 2",
                   0, nullptr},
        ScriptCase{"1 expect-field Plain GaugeProbe.count 3", 1,
                   "expected a component GaugeProbe on 'Plain', got none (it has"},
        ScriptCase{"1 expect-field Ghost GaugeProbe.count 3", 1,
                   "expected an object 'Ghost', got none"}));

// Covers both the engine's AudioSource and TapeProbe, so the checks are shown to work through
// Playable and not for one class alone.
class PlayingChecks : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(PlayingChecks, HoldOrFailWithWhatWasFound) {
    ExpectOutcome(GetParam());
}

// The times are chosen around the end of the radio's clip: at 1 it is still playing, at 2.1 it has
// finished. With a clip name, expect-stopped rules out just that clip, so it holds for creak while
// hum plays; without a name, anything playing makes it fail. TapeProbe has no end time, so its
// clip plays until StopClip. An object with no player at all fails expect-playing with its own
// message, distinct from a player that is stopped.
INSTANTIATE_TEST_SUITE_P(
    Runner, PlayingChecks,
    ::testing::Values(
        // The radio plays its 2 s clip from the start.
        ScriptCase{"1 expect-playing Radio hum", 0, nullptr},
        ScriptCase{"1 expect-playing Radio creak", 1,
                   "expected 'Radio' to be playing 'creak', got AudioSource playing 'hum'"},
        ScriptCase{"1 expect-stopped Radio creak", 0, nullptr},
        ScriptCase{"1 expect-stopped Radio", 1,
                   "expected 'Radio' to have stopped playing anything, got AudioSource playing "
                   "'hum'"},
        ScriptCase{"2.1 expect-stopped Radio", 0, nullptr},
        ScriptCase{"2.1 expect-playing Radio hum", 1, "got AudioSource stopped"},
        ScriptCase{"1 expect-stopped Tape", 0, nullptr},
        ScriptCase{"1 call Tape PlayClip intro\n1.1 expect-playing Tape intro\n"
                   "1.1 expect-stopped Tape outro",
                   0, nullptr},
        ScriptCase{"1 call Tape PlayClip intro\n1.1 expect-stopped Tape", 2,
                   "got TapeProbe playing 'intro'"},
        ScriptCase{"1 call Tape PlayClip intro\n1.5 call Tape StopClip\n1.6 expect-stopped Tape", 0,
                   nullptr},
        ScriptCase{"1 expect-playing Plain hum", 1,
                   "expected 'Plain' to be playing 'hum', got no component that plays clips"},
        ScriptCase{"1 expect-stopped Ghost", 1, "expected an object 'Ghost', got none"}));

// These cases are about which events a trace check can see, and that depends on the script lines
// before it, not just on the kind and text it looks for.
class TraceChecks : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(TraceChecks, LookSinceThePreviousLine) {
    ExpectOutcome(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Runner, TraceChecks,
    ::testing::Values(
        // Before any line, the window is the start of the run: the radio's sound, by path.
        ScriptCase{"0.5 expect-trace sound-played Radio\n0.5 expect-trace sound-played hum", 0,
                   nullptr},
        // Trace checks in a row share one window.
        ScriptCase{"1 call Right/Twin Bump\n1.1 expect-trace gauge Right/Twin\n"
                   "1.1 expect-trace gauge \"count 3\"\n1.1 expect-no-trace gauge Left/Twin",
                   0, nullptr},
        ScriptCase{"1 call Gauge Bump\n1.1 expect-trace gauge \"count 9\"", 2,
                   "expected a trace event gauge with \"count 9\" since line 1, got"},
        ScriptCase{"1 call Gauge Bump\n1.1 expect-trace gauge \"count 9\"", 2, "Gauge count 4"},
        ScriptCase{"1 call Gauge Bump\n1.1 expect-no-trace gauge", 2,
                   "expected no trace event gauge since line 1, got"},
        ScriptCase{"1 expect-trace gauge", 1,
                   "expected a trace event gauge since the run started, got none of that kind"},
        // Another line moves the window on.
        ScriptCase{"1 call Gauge Bump\n2 expect-scene Stage\n2.1 expect-trace gauge", 3,
                   "since line 2, got none of that kind"},
        ScriptCase{"1 call Gauge Bump\n2 expect-scene Stage\n2.1 expect-no-trace gauge", 0,
                   nullptr},
        // Lines of one time are one moment: a check at the call's time, after another check,
        // still sees the call; the next moment sees it too, the one after no more.
        ScriptCase{"1 call Gauge Bump\n1 expect-field Gauge GaugeProbe.count 4\n"
                   "1 expect-trace gauge \"count 4\"\n1.5 expect-trace gauge \"count 4\"\n"
                   "2 expect-no-trace gauge",
                   0, nullptr},
        ScriptCase{"0.5 expect-scene Stage\n1 call Gauge Bump\n1 expect-scene Stage\n"
                   "1.5 expect-scene Stage\n2 expect-trace gauge",
                   5, "since line 4, got none of that kind"}));

// Covers commands that change the scene or feed it input, mostly followed a moment later by a
// check that the change arrived.
class SwitchesAndCalls : public ::testing::TestWithParam<ScriptCase> {};
TEST_P(SwitchesAndCalls, HoldOrFailWithWhatWasFound) {
    ExpectOutcome(GetParam());
}

// Burning Gauge takes its child Needle along, which can then be looked up by name or by path. The
// Sleeper case with set-enabled fails on purpose: expecting true and getting false proves the
// switch reached a component on an inactive object. A call needs a method that fits both the
// number and the types of its arguments, and the message lists the signature it found. So @Gauge,
// an object, does not fit Hold, while @Radio:AudioSource names a component and does. Bumping
// Right/Twin takes it from 2 to 3 and must leave Left/Twin at 1.
INSTANTIATE_TEST_SUITE_P(
    Runner, SwitchesAndCalls,
    ::testing::Values(
        ScriptCase{"1 call Gauge Burn\n1.1 expect-trace object-destroyed Gauge\n"
                   "1.1 expect-destroyed Gauge\n1.1 expect-destroyed Needle\n"
                   "1.1 expect-destroyed Gauge/Needle",
                   0, nullptr},
        ScriptCase{"1 expect-destroyed Gauge", 1,
                   "expected 'Gauge' to be destroyed, got 'Gauge' (active)"},
        ScriptCase{"1 expect-destroyed Sleeper", 1, "got 'Sleeper' (inactive)"},
        ScriptCase{"1 expect-destroyed Ghost", 1,
                   "got no object of that name destroyed in this run"},
        ScriptCase{"1 set-active Sleeper true\n1.1 expect-active Sleeper true", 0, nullptr},
        ScriptCase{"1 set-active Gauge false\n1.1 expect-active Gauge false\n"
                   "1.2 set-active Gauge true\n1.3 expect-active Gauge true",
                   0, nullptr},
        ScriptCase{"1 set-active Ghost true", 1, "expected an object 'Ghost', got none"},
        ScriptCase{"1 set-enabled Gauge GaugeProbe false\n"
                   "1.1 expect-field Gauge GaugeProbe.enabled false",
                   0, nullptr},
        ScriptCase{"1 set-enabled Sleeper GaugeProbe false\n"
                   "1.1 expect-field Sleeper GaugeProbe.enabled true",
                   2, "= true, got false"},
        ScriptCase{"1 set-enabled Plain GaugeProbe false", 1,
                   "expected a component GaugeProbe on 'Plain', got none"},
        ScriptCase{"1 set-enabled Gauge Transform false", 1,
                   "expected Transform on 'Gauge' to have an enabled switch"},
        ScriptCase{"1 call Gauge Damage 5 [1,2,3]\n1.1 expect-log \"Gauge damaged 5 at 1,2,3\"", 0,
                   nullptr},
        ScriptCase{"1 call Gauge Damage 5", 1,
                   "expected a component of 'Gauge' with a method Damage taking 5, got "
                   "GaugeProbe.Damage(float, vector3)"},
        ScriptCase{"1 call Gauge Damage \"x\" [1,2,3]", 1,
                   "taking \"x\", [1,2,3], got GaugeProbe.Damage(float, vector3)"},
        ScriptCase{"1 call Gauge Pair 2 \"a b\"\n1.1 expect-log \"Gauge pair 2 a b\"", 0, nullptr},
        ScriptCase{"1 call Gauge Bump 1", 1, "got GaugeProbe.Bump()"},
        ScriptCase{"1 call Gauge Link @Right/Twin\n1.1 expect-log \"Gauge linked to Right/Twin\"",
                   0, nullptr},
        ScriptCase{"1 call Gauge Hold @Radio:AudioSource\n"
                   "1.1 expect-log \"Gauge holds the source of Radio\"",
                   0, nullptr},
        ScriptCase{"1 call Gauge Hold @Gauge", 1, "got GaugeProbe.Hold(reference to AudioSource)"},
        ScriptCase{"1 call Gauge Link @Ghost", 1, "expected an object 'Ghost', got none"},
        ScriptCase{"1 call Gauge Hold @Plain:AudioSource", 1,
                   "expected a component AudioSource on 'Plain', got none"},
        ScriptCase{"1 call Right/Twin Bump\n1.1 expect-field Right/Twin GaugeProbe.count 3\n"
                   "1.1 expect-field Left/Twin GaugeProbe.count 1",
                   0, nullptr},
        ScriptCase{"1 expect-screen 1280x720", 0, nullptr},
        ScriptCase{"1 expect-screen 800x600", 1, "expected the screen 800x600, got 1280x720"},
        ScriptCase{"1 accel 0.5 -1 0.25\n1.1 expect-log \"accel 1 readings\"\n"
                   "1.1 expect-log \"now 0.5,-1,0.25\"",
                   0, nullptr},
        // A burst of strong readings in one frame, then the device at rest.
        ScriptCase{"1 shake\n1.1 expect-log \"accel 9 readings, strongest 2.69, now 0,0,-1\"", 0,
                   nullptr}));

// Names the registered classes do not have are usage errors, found before the run.
class UnknownNames : public ::testing::TestWithParam<ScriptCase> {};
// Does not go through ExpectOutcome, which expects a failing script to exit with 1. The form of
// the message, with file and line first, is the same for both kinds of error.
TEST_P(UnknownNames, AreUsageErrorsWithTheLine) {
    const ScriptCase& c = GetParam();
    Outcome r = PlayOnStage(c.script);
    // Exit code 2 tells a script that cannot be run from one that ran and failed a check.
    EXPECT_EQ(r.result.exitCode, 2) << r.err;
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("s.play:" + std::to_string(c.failedLine) + ": ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.failure), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, UnknownNames,
    ::testing::Values(
        ScriptCase{"0.5 expect-scene Stage\n1 expect-field Gauge Gadget.count 3", 2,
                   "unknown component \"Gadget\" (see `nighttape classes`)"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.size 3", 1,
                   "GaugeProbe has no field or property \"size\" (it has count, level, lit"},
        ScriptCase{"1 expect-field Gauge GaugeProbe.status on\n"
                   "2 expect-field Gauge GaugeProbe.Status on",
                   2, "GaugeProbe has no field or property \"Status\""},
        ScriptCase{"1 set-enabled Gauge Gadget false", 1, "unknown component \"Gadget\""},
        ScriptCase{"1 set-enabled Gauge DamageSensor false", 1,
                   "unknown component \"DamageSensor\" (did you mean Sensors.DamageSensor?)"},
        ScriptCase{"1 expect-field Gauge gaugeprobe.count 3", 1,
                   "unknown component \"gaugeprobe\" (did you mean GaugeProbe?)"},
        ScriptCase{"1 call Gauge Hold @Radio:Gadget", 1, "unknown component \"Gadget\""}));

TEST(Runner, ErrorsNameTheComponentAndItsObjectByPath) {
    // Two objects named Twin: the log line and its trace event say which one.
    runner::RunOptions o;
    // Needed for the check on r.out below, since the trace is printed there only when it is shown.
    o.trace = runner::TraceMode::Readable;
    Outcome r = PlayOnStage("1 call Right/Twin Jam\n1.1 expect-log \"on 'Right/Twin'\"\n", o);
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // One text is looked for in two places, so the log and the trace must describe the error in
    // the same words.
    const std::string line =
        "Exception: gauge jammed in a script's call of GaugeProbe on 'Right/Twin'";
    EXPECT_NE(r.err.find("[error] " + line), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("error  " + line), std::string::npos) << r.out;
    // The other Twin must not turn up, which a message using the bare name could not guarantee.
    EXPECT_EQ(r.err.find("Left/Twin"), std::string::npos) << r.err;

    // Only the logged refusal is checked here; the exit code is left open.
    Outcome refused = PlayOnStage("1 call Left/Twin Unmount\n");
    EXPECT_NE(refused.err.find("[error] Can't destroy the Transform of 'Left/Twin'"),
              std::string::npos)
        << refused.err;
}

// The same script runs in both modes and must hold in both, so checks cannot depend on the printed
// trace.
TEST(Runner, TraceChecksSeeEventsWhetherOrNotTheTraceIsShown) {
    for (runner::TraceMode mode : {runner::TraceMode::None, runner::TraceMode::Readable}) {
        runner::RunOptions o;
        o.trace = mode;
        Outcome r = PlayOnStage("1 call Gauge Bump\n1.1 expect-trace gauge \"count 4\"\n", o);
        EXPECT_EQ(r.result.exitCode, 0) << r.err;
        // Compares two truth values, so it tests both directions at once: the event line must be
        // in the output in Readable mode and must be absent in None. The spacing inside the text
        // is part of the expected layout.
        EXPECT_EQ(r.out.find("gauge            Gauge  count 4") != std::string::npos,
                  mode == runner::TraceMode::Readable)
            << r.out;
    }
}

}  // namespace
