/*
 * Plays short scripts in small test scenes and checks what each run leaves behind: exit code,
 * counts of checks and failures, end time, both output streams, the trace and the saved
 * preferences. The tests hand a script and options to Play and read the returned Outcome; one
 * calls RunGame directly, as it needs a run without a script. Objects in the scenes answer taps,
 * calls and input with log lines and preferences, which later script lines look for. Across the
 * tests, exit code 0 means that the checks held, 1 that a check or the content failed, and 2 that
 * the options were refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "support/Runner.h"

using apptest::Outcome;
using apptest::Play;
using apptest::TempDir;

namespace {

// The frame in which a line at `t` seconds runs: the first whose time reaches `t`.
int64_t FrameOf(double t, double fps) {
    // Half a second at 60 frames per second is frame 30. The small amount taken off absorbs
    // rounding: a product of 30.0000000001 would otherwise be lifted to 31.
    return static_cast<int64_t>(std::ceil(t * fps - 1e-6));
}

// Reads a trace with one JSON value per line, in the order written. A malformed line makes parse
// throw, which fails the test that called this.
std::vector<nlohmann::json> JsonTrace(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::istringstream in(apptest::ReadFile(p));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Gives the first event of that kind whose subject or detail equals the text, or nullptr. The
// pointer leads into the vector, which must stay alive and unchanged while it is used. The subject
// is read with a const operator[], which needs the key to exist; the detail may be absent and then
// counts as empty.
const nlohmann::json* FindEvent(const std::vector<nlohmann::json>& trace, const std::string& kind,
                                const std::string& detailOrSubject) {
    for (auto& e : trace)
        if (e["kind"] == kind && (e["subject"] == detailOrSubject ||
                                  e.value("detail", std::string()) == detailOrSubject))
            return &e;
    return nullptr;
}

// The parameter is the frame rate.
class TapTiming : public ::testing::TestWithParam<double> {};

// Runs one tap at several frame rates and takes the frame numbers from the JSON trace: the tap
// event from the runner and the "released Button" log line that answers it.
TEST_P(TapTiming, TapIsDeliveredInTheFrameOfItsTimeAndReleasedInTheNext) {
    double fps = GetParam();
    TempDir dir;
    runner::RunOptions o;
    o.fps = fps;
    o.trace = runner::TraceMode::Json;
    o.traceJsonFile = dir.path() / "trace.jsonl";
    // The second line proves that the tap reached the button, so the frame numbers below belong to
    // a tap that worked.
    Outcome r = Play("0.5 tap Button\n1 expect-pref taps 1\n", o);
    ASSERT_EQ(r.result.exitCode, 0) << r.err;

    auto trace = JsonTrace(o.traceJsonFile);
    const nlohmann::json* tap = FindEvent(trace, "tap", "Button");
    const nlohmann::json* released = FindEvent(trace, "log", "released Button");
    // Both pointers are dereferenced below, so a missing event has to end the test here.
    ASSERT_TRUE(tap && released);
    // The tap is due in frame 30 at 60 fps, 15 at 30 fps and 12 at 24 fps, and the release one
    // frame later in each case.
    EXPECT_EQ((*tap)["frame"].get<int64_t>(), FrameOf(0.5, fps));
    EXPECT_EQ((*released)["frame"].get<int64_t>(), FrameOf(0.5, fps) + 1);
}

INSTANTIATE_TEST_SUITE_P(Runner, TapTiming, ::testing::Values(60.0, 30.0, 24.0));

TEST(Runner, ExpectationsSeeTheStateLeftByThePreviousFrame) {
    // At the tap's own time the tap has not been delivered yet; a frame later it has.
    Outcome same = Play("0.5 tap Button\n0.5 expect-pref taps 1\n");
    EXPECT_EQ(same.result.failed, 1);
    EXPECT_NE(same.err.find("s.play:2: expected pref \"taps\" = 1, got no such key"),
              std::string::npos)
        << same.err;

    // The tap runs in frame 30. 0.52 * 60 is 31.2, so the check runs in frame 32, when the
    // preference has been written.
    Outcome later = Play("0.5 tap Button\n0.52 expect-pref taps 1\n");
    EXPECT_EQ(later.result.exitCode, 0) << later.err;
}

// One tap that must fail. The target is pasted into the script as it stands, and the message is a
// part of the first error line.
struct BadTap {
    const char* target;
    const char* message;
};
void PrintTo(const BadTap& c, std::ostream* os) {
    *os << "tap " << c.target;
}

class TapFailures : public ::testing::TestWithParam<BadTap> {};

// The second script line is a control. Had the tap landed on some other probe, "tapped" would be
// in the log, that line would hold, and the count would be 1 instead of 2.
TEST_P(TapFailures, AreFailedExpectationsAndTapNothing) {
    const BadTap& c = GetParam();
    Outcome r = Play(std::string("1 tap ") + c.target + "\n2 expect-log tapped\n");
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.result.failed, 2) << r.err;  // the tap, and no probe was tapped instead
    // Cuts stderr down to its first line, so that the message is looked for in the failure of the
    // tap and not in that of the expect-log line after it.
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("s.play:1: ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.message), std::string::npos) << r.err;
}

// The rows go through what a tap needs: an object that exists and is active, an enabled collider,
// a place in front of the camera and on the screen, and nothing nearer in the way.
INSTANTIATE_TEST_SUITE_P(
    Runner, TapFailures,
    ::testing::Values(
        BadTap{"Ghost", "expected an active object 'Ghost', got none in the running scenes"},
        BadTap{"Sleeper", "expected an active object 'Sleeper', got an inactive one"},
        BadTap{"Plain", "expected an enabled collider on 'Plain' to tap, got none"},
        BadTap{"Unpowered", "got only disabled ones"},
        BadTap{"Behind", "expected 'Behind' in front of camera 'Main Camera', got it behind"},
        BadTap{"Aside", "expected 'Aside' on the 1280x720 screen, got it at ("},
        BadTap{"Safe", "to hit 'Safe', got 'Wall' in front of it"}));

// A path with a slash names a child object, for taps and for expectations alike. The log line
// still gives just the object's own name.
TEST(Runner, ObjectsAreFoundByPathToo) {
    Outcome r =
        Play("1 tap Panel/Knob\n1.5 expect-log tapped Knob\n1.5 expect-active Panel/Knob true\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // A tap counts as a check, so all three lines do.
    EXPECT_EQ(r.result.checks, 3);
}

// One script line, written without its time, and the failure it must cause.
struct Expectation {
    const char* line;
    const char* failure;  // nullptr: it holds
};
void PrintTo(const Expectation& c, std::ostream* os) {
    *os << c.line;
}

class Expectations : public ::testing::TestWithParam<Expectation> {};

// Plays three preference lines and then the line of the row at 1 second. Rows that hold must leave
// exit code 0; the others must fail with the expected words.
TEST_P(Expectations, HoldOrFailWithWhatWasFound) {
    const Expectation& c = GetParam();
    // The prefs a few expectations compare against.
    std::string script =
        "0 set-pref count int 3\n0 set-pref speed float 0.5\n0 set-pref name string abc\n";
    Outcome r = Play(script + "1 " + c.line + "\n");
    if (!c.failure) {
        EXPECT_EQ(r.result.exitCode, 0) << c.line << "\n" << r.err;
    } else {
        EXPECT_EQ(r.result.exitCode, 1) << c.line;
        // The three preference lines come first, so the tested line is number 4 of the script.
        EXPECT_EQ(r.err.rfind("s.play:4: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.failure), std::string::npos) << c.line << "\n" << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runner, Expectations,
    ::testing::Values(
        Expectation{"expect-scene Room", nullptr},
        Expectation{"expect-scene Hall", "expected scene 'Hall', got 'Room'"},
        Expectation{"expect-active Button true", nullptr},
        Expectation{"expect-active Sleeper false", nullptr},
        Expectation{"expect-active Sleeper true", "expected 'Sleeper' to be active, got inactive"},
        Expectation{"expect-active Ghost false", "expected an object 'Ghost', got none"},
        Expectation{"expect-pref count 3", nullptr},
        Expectation{"expect-pref count 4", "expected pref \"count\" = 4, got int 3"},
        Expectation{"expect-pref count 3.0", "got int 3"},
        Expectation{"expect-pref speed 0.50005", nullptr},
        Expectation{"expect-pref speed 0.501", "got float 0.5"},
        Expectation{"expect-pref name abc", nullptr},
        Expectation{"expect-pref name ABC", "got string \"abc\""},
        Expectation{"expect-pref missing 0", "expected pref \"missing\" = 0, got no such key"},
        Expectation{"expect-log awake Button", nullptr},
        Expectation{"expect-log never written", "expected a log line containing \"never written\""},
        Expectation{"click Button", nullptr},
        Expectation{"click Plain", "expected a component of 'Plain' to answer Click"},
        Expectation{"call Button Fly",
                    "expected a component of 'Button' with a method Fly, got none"},
        Expectation{"expect-near Button 0 0 5 0", nullptr},
        // The distance in space, not axis by axis: 0.3 and 0.4 apart make 0.5.
        Expectation{"expect-near Button 0.3 0 5.4 0.501", nullptr},
        Expectation{"expect-near Button 0.3 0 5.4 0.49",
                    "got it at (0.00, 0.00, 5.00), 0.500 away"},
        Expectation{"expect-near Button 0 0 5.5 0.4",
                    "expected 'Button' within 0.4 of (0, 0, 5.5), got it at (0.00, 0.00, 5.00), "
                    "0.500 away"},
        Expectation{"expect-near Panel/Knob 0 -2 6 0.001", nullptr},  // world, not local
        Expectation{"expect-near Sleeper 1 0 5 0", nullptr},          // inactive: still there
        Expectation{"expect-near Ghost 0 0 0 1", "expected an object 'Ghost', got none"},
        Expectation{"walk-to 0 0 1",
                    "walk-to 0 0 1: expected an active object tagged \"Player\", got none"}));

// The three calls pass an int, a float and a text. The double space in "two  words" survives
// because the text is quoted, both in the call and in the check. The checks run at 0.2 s, frames
// after the calls.
TEST(Runner, CallsPassTheirArgumentAsTyped) {
    Outcome r = Play(
        "0.1 call Button Mark 5\n0.1 call Button Scale 0.25\n0.1 call Button Say \"two  words\"\n"
        "0.2 expect-pref mark 5\n0.2 expect-pref scale 0.25\n0.2 expect-log \"say two  words\"\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // Calls are checks too: three calls and three expectations.
    EXPECT_EQ(r.result.checks, 6);
}

// At 60 frames per second the lines at 0.5, 0.6, 0.7, 0.8, 0.9 and 1 s fall in frames 30, 36, 42,
// 48, 54 and 60, the numbers the log must show. The phases 0, 1 and 3 stand for begin, move and
// end. All checks wait until 1.2 s, since expect-log also finds lines written earlier in the run.
TEST(Runner, ScriptedInputReachesTheGameInTheFrameOfItsTime) {
    Outcome r = Play(
        "0.5 key-down E\n0.6 key-up E\n"
        "0.7 touch 3 begin 100 200\n0.8 touch 3 move 110 210\n0.9 touch 3 end 110 210\n"
        "1 axis Tilt 0.5\n"
        "1.2 expect-log E down at frame 30\n1.2 expect-log E up at frame 36\n"
        "1.2 expect-log touch 3 phase 0 at 100,200 at frame 42\n"
        "1.2 expect-log touch 3 phase 1 at 110,210 at frame 48\n"
        "1.2 expect-log touch 3 phase 3 at 110,210 at frame 54\n"
        "1.2 expect-log Tilt 0.500000 at frame 60\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
}

TEST(Runner, LeadingSetPrefLinesApplyBeforeTheFirstSceneWakes) {
    // The log line written on waking already contains mark 7; a preference stored after that
    // moment could not appear in it.
    Outcome r = Play("0 set-pref mark int 7\n0.1 expect-log awake Button mark 7\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
}

TEST(Runner, TheScreenSizeIsSetBeforeTheFirstSceneWakes) {
    runner::RunOptions o;
    // The size differs from the project's 1280x720, so the first run cannot pass on the default.
    o.screen = runner::ScreenSize{1344, 756};
    Outcome sized = Play("0.1 expect-log screen 1344x756 resolution 1344x756\n", o);
    EXPECT_EQ(sized.result.exitCode, 0) << sized.err;

    Outcome plain = Play("0.1 expect-log screen 1280x720 resolution 1280x720\n");
    EXPECT_EQ(plain.result.exitCode, 0) << "the project's size" << plain.err;
}

TEST(Runner, TapsAimThroughTheScreenSizeGiven) {
    // 'Aside' is off a 1280x720 screen; a much wider one (same height) brings it on.
    runner::RunOptions o;
    // 16000 is still within the limit of 16384 pixels a side; a larger value would be refused
    // before the tap was tried.
    o.screen = runner::ScreenSize{16000, 720};
    Outcome r = Play("0.5 tap Aside\n1 expect-log tapped Aside\n", o);
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
}

TEST(Runner, AScreenSizeOutOfRangeIsAUsageError) {
    // Goes past both ends of the range: a width of 0, a negative height, and a width one above the
    // maximum. The other side is valid each time, so one bad side is enough to refuse the size.
    for (runner::ScreenSize bad : {runner::ScreenSize{0, 720}, runner::ScreenSize{1280, -1},
                                   runner::ScreenSize{runner::kMaxScreenSide + 1, 720}}) {
        runner::RunOptions o;
        o.screen = bad;
        Outcome r = Play("1 quit\n", o);
        EXPECT_EQ(r.result.exitCode, 2) << bad.width << "x" << bad.height;
        EXPECT_NE(r.err.find("is not 1 to 16384 pixels a side"), std::string::npos) << r.err;
    }
}

// The third line is meant to fail: Button belongs to Room and must be gone once Hall is loaded.
// The single failure also shows that the call and the scene check held.
TEST(Runner, SceneChangesAreSeenByLaterLines) {
    Outcome r =
        Play("0.5 call Button GoTo Hall\n0.6 expect-scene Hall\n0.6 expect-active Button true\n");
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_EQ(r.result.finalScene, "Hall");
    EXPECT_NE(r.err.find("s.play:3: expected an object 'Button', got none"), std::string::npos)
        << r.err;
}

TEST(Runner, QuitEndsTheRunInOrderAndSavesTheStore) {
    TempDir data;
    runner::RunOptions o;
    // Naming the folder here lets the test open the store after the run.
    o.dataDir = data.path();
    Outcome r = Play("0.2 call Button Mark 9\n1 quit\n", o);
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // The run stops at the quit line: its end time stays just under 1 s, with no grace time added.
    EXPECT_LT(r.result.endTime, 1.0);
    EXPECT_GT(r.result.endTime, 0.9);
    // The call is the one check; quit itself is not counted.
    EXPECT_NE(r.out.find("play: 1 checks, 0 failed"), std::string::npos) << r.out;
    // Opens the file anew after Play has returned, so the value must have been written to disk and
    // not just held in memory.
    engine::PrefStore store(data.path() / "prefs.sqlite");
    EXPECT_EQ(store.GetInt("mark"), 9);
}

// The call makes the game quit at about 0.5 s, with two lines still to come. A check that never
// ran counts as failed, so a game that ends early cannot pass by skipping its expectations.
TEST(Runner, LinesAfterTheGameQuitsAreFailedChecks) {
    Outcome r = Play("0.5 call Button Leave\n2 expect-scene Room\n3 key-down E\n");
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_EQ(r.result.failed, 1);  // the key press is input, not a check
    EXPECT_LT(r.result.endTime, 0.6);
    EXPECT_NE(r.err.find("s.play:2: expected this line to run, got the end of the run at"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(the game quit)"), std::string::npos) << r.err;
}

// The line at 0.25 s runs and holds. The limit of 0.5 s comes before the second line, which is
// then reported as a check that did not run.
TEST(Runner, SecondsCutTheScriptShort) {
    runner::RunOptions o;
    o.seconds = 0.5;
    Outcome r = Play("0.25 expect-scene Room\n1 expect-scene Room\n", o);
    EXPECT_EQ(r.result.failed, 1);
    EXPECT_NEAR(r.result.endTime, 0.5, 1e-6);
    EXPECT_NE(r.err.find("s.play:2: expected this line to run"), std::string::npos) << r.err;
}

TEST(Runner, AScriptRunsAShortGraceAfterItsLastLine) {
    Outcome r = Play("2 expect-scene Room\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    // Without a quit the run goes on for kScriptGrace seconds after the last line. The tolerance
    // is two frames at 60 per second, since a run ends on a whole frame.
    EXPECT_NEAR(r.result.endTime, 2 + runner::kScriptGrace, 2.0 / 60);
}

TEST(Runner, WithoutAScriptARunLastsTheDefaultTime) {
    // Play is not used here, so the probe has to be registered and both folders set by hand before
    // RunGame.
    apptest::RegisterProbe();
    TempDir data;
    runner::RunOptions o;
    o.contentDir = apptest::Fixture("probe");
    o.dataDir = data.path();
    std::ostringstream out, err;
    runner::RunResult r = runner::RunGame(o, out, err);
    EXPECT_EQ(r.exitCode, 0) << err.str();
    EXPECT_NEAR(r.endTime, runner::kDefaultSeconds, 1e-6);
    EXPECT_EQ(out.str().find("play:"), std::string::npos);  // no script, no summary
}

// The scene name is checked against the build list, and the message lists the valid names in their
// order. The result is 2, as for other refused options, rather than 1 for a failed check.
TEST(Runner, AnUnknownSceneIsAUsageErrorNamingTheBuildList) {
    runner::RunOptions o;
    o.scene = "Cellar";
    Outcome r = Play("1 expect-scene Cellar\n", o);
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_NE(r.err.find("unknown scene 'Cellar' (the build list has Room, Hall)"),
              std::string::npos)
        << r.err;
}

TEST(Runner, StartsInTheSceneAskedFor) {
    runner::RunOptions o;
    // Runs start in Room when no scene is named, so asking for Hall shows that the option takes
    // effect.
    o.scene = "Hall";
    Outcome r = Play("0.1 expect-scene Hall\n", o);
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
}

// One call logs an error and one tap logs an info line. The error must appear on stderr and in the
// trace, the info line in the trace alone. In readable mode the trace goes to standard output.
TEST(Runner, LogErrorsReachStderrAndEveryLogLineTheTrace) {
    runner::RunOptions o;
    o.trace = runner::TraceMode::Readable;
    Outcome r = Play("0.5 call Button Complain\n0.5 tap Button\n", o);
    EXPECT_EQ(r.result.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[error] probe complains"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("tapped"), std::string::npos) << "info lines stay off stderr";
    // The spaces are part of the match, so a change to the column layout of the trace breaks these
    // lines.
    EXPECT_NE(r.out.find("log              error  probe complains"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("log              info  tapped Button"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("play             tap Button"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene-loaded     Room"), std::string::npos) << r.out;
}

TEST(Runner, AFailedLineShowsInTheTrace) {
    TempDir dir;
    runner::RunOptions o;
    o.trace = runner::TraceMode::Json;
    o.traceJsonFile = dir.path() / "t.jsonl";
    Outcome r = Play("0.5 expect-scene Hall\n", o);
    auto trace = JsonTrace(o.traceJsonFile);
    // The event is found by the command without its time. As the detail holds the reason, checked
    // below, it is the subject that matches here.
    const nlohmann::json* f = FindEvent(trace, "play-failed", "expect-scene Hall");
    // A missing event gives nullptr, which must not reach the next line.
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)["detail"], "expected scene 'Hall', got 'Room'");
}

TEST(Runner, InvalidContentFailsBeforeTheRun) {
    TempDir content;
    // The array and the object are never closed, so the file cannot be parsed.
    content.Write("project.json", "{ \"buildList\": [ ");
    runner::RunOptions o;
    Outcome r = Play("1 quit\n", o, content.path());
    // Bad content gives 1, while a content folder that does not exist gives 2.
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_NE(r.err.find("project.json: malformed JSON"), std::string::npos) << r.err;
}

// The error must be traceable from the outside in: first the scene that could not be loaded, then
// the object, component and field at fault.
TEST(Runner, ABrokenFirstSceneFailsWithItsContentError) {
    runner::RunOptions o;
    o.scene = "Bad";
    Outcome r = Play("1 quit\n", o, apptest::Fixture("broken"));
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_NE(r.err.find("Scene 'Bad' couldn't be loaded"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("object 'Radio', component AudioSource, field 'volum'"), std::string::npos)
        << r.err;
}

TEST(Runner, AMissingContentFolderIsAUsageError) {
    Outcome r = Play("1 quit\n", {}, "/nonexistent/content");
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_NE(r.err.find("no content folder at '/nonexistent/content'"), std::string::npos)
        << r.err;
}

}  // namespace
