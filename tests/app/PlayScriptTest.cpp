/*
 * Checks how the text of a play script becomes a PlayScript: faulty lines raise PlayScriptError,
 * whose messages name the file and the line, and good lines become PlayLine entries in script
 * order. The faults are table-driven: each BadLine row goes through ErrorsOf, which turns the
 * exception into a list of messages, and the BadLines test compares that list with the row. The
 * plain tests further down read accepted scripts back field by field or hand single tokens to the
 * argument readers. No game runs here, and apart from the last test, which asks Load for a path
 * that cannot be read, the scripts are strings in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/PlayScript.h"

using runner::PlayOp;
using runner::PlayScript;
using runner::PlayScriptError;

namespace {

std::vector<std::string> ErrorsOf(const std::string& text) {
    try {
        PlayScript::Parse(text, "t.play");
    } catch (const PlayScriptError& e) {
        return e.messages();
    }
    return {};
}

// One row of the tables below. The text must hold a single fault, since the test demands exactly
// one message; good lines, comments or blank lines may come first to show that they are counted in
// the line number.
struct BadLine {
    const char* text;     // the script; the bad line is its last line
    int line;             // the line number the error must name
    const char* message;  // part of the message
};

// Test names show the script on one line.
void PrintTo(const BadLine& c, std::ostream* os) {
    // A line break is written as a backslash and an n. gtest finds this overload through the
    // namespace of its argument, so it has to stay in the same namespace as BadLine.
    for (const char* p = c.text; *p; ++p)
        *os << (*p == '\n' ? std::string("\\n") : std::string(1, *p));
}

// Holds no state. It ties one test body to three tables, and the prefix of each table lets its
// rows be filtered as a group.
class BadLines : public ::testing::TestWithParam<BadLine> {};

// A row passes when its script gives one message that begins with the file and line and contains
// the expected words.
TEST_P(BadLines, AreReportedWithFileAndLine) {
    const BadLine& c = GetParam();
    auto errors = ErrorsOf(c.text);
    // Must be an ASSERT: a script that is accepted gives an empty list, and errors[0] below would
    // then read past its end.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].rfind("t.play:" + std::to_string(c.line) + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
}

// The counts after "got" leave out the time and the command: "1 tap Door Window" has 2 operands,
// "1 call Door" has 1. Two rows need an earlier good line, because the fault lies in the relation
// between lines: a time that goes back from 2 to 1, and a command after quit. Their messages name
// the earlier line, while the prefix names the later one.
INSTANTIATE_TEST_SUITE_P(
    Parser, BadLines,
    ::testing::Values(BadLine{"1 jump Door", 1, "unknown command \"jump\""},
                      BadLine{"# intro\n\n1 tap", 3, "expected `tap OBJECT`, got 0"},
                      BadLine{"1 tap Door Window", 1, "expected `tap OBJECT`, got 2"},
                      BadLine{"soon tap Door", 1, "bad time \"soon\""},
                      BadLine{"1.5s tap Door", 1, "bad time \"1.5s\""},
                      BadLine{"-1 tap Door", 1, "negative"},
                      BadLine{"2 tap A\n1 tap B", 2, "before the time of line 1"},
                      BadLine{"1 key-down Sapce", 1, "unknown key name \"Sapce\""},
                      BadLine{"1 touch 0 press 10 10", 1, "begin, move or end"},
                      BadLine{"1 touch zero begin 10 10", 1, "bad touch id"},
                      BadLine{"1 touch 0 begin ten 10", 1, "bad number \"ten\" for x"},
                      BadLine{"1 axis Horizontal left", 1, "bad number \"left\""},
                      BadLine{"1 walk-to 1 2", 1, "expected `walk-to X Y Z`, got 2"},
                      BadLine{"1 call Door", 1, "expected `call OBJECT METHOD [ARG [ARG]]`, got 1"},
                      BadLine{"1 expect-active Door yes", 1, "true or false, got \"yes\""},
                      BadLine{"1 expect-pref CON", 1, "expected `expect-pref KEY VALUE`"},
                      BadLine{"1 expect-log", 1, "expected `expect-log TEXT`, got 0"},
                      BadLine{"1 set-pref CON bool 1", 1, "int, float or string"},
                      BadLine{"1 set-pref CON int one", 1, "bad int \"one\""},
                      BadLine{"1 set-pref Time float fast", 1, "bad float \"fast\""},
                      BadLine{"1 quit now", 1, "expected `quit`, got 1"},
                      BadLine{"1 quit\n2 tap Door", 2, "nothing may follow quit (line 1)"},
                      BadLine{"1 tap \"Main Camera", 1, "unterminated quote"},
                      BadLine{"1", 1, "needs a time and a command"}));

// The command takes five operands, so leaving out the tolerance gives "got 4". Each number is
// named in its message (y, the tolerance), and a tolerance that is a valid number is still refused
// when it is below zero.
INSTANTIATE_TEST_SUITE_P(
    ExpectNear, BadLines,
    ::testing::Values(BadLine{"1 expect-near Door 1 2 3", 1,
                              "expected `expect-near OBJECT X Y Z TOLERANCE`, got 4"},
                      BadLine{"1 expect-near Door 1 two 3 0.1", 1, "bad number \"two\" for y"},
                      BadLine{"1 expect-near Door 1 2 3 near", 1,
                              "bad number \"near\" for the tolerance"},
                      BadLine{"1 expect-near Door 1 2 3 -0.1", 1,
                              "expect-near: the tolerance -0.1 is negative"}));

// Brackets affect how words are counted. In "[1, 2, 3" the bracket never closes, so the spaces
// split it into three words, which with the object and the field make "got 5". Without spaces,
// "[1,2,3" stays one word, the count is right, and the vector reader refuses it instead. For call,
// the message gives the position of the argument, counted after the object and the method.
INSTANTIATE_TEST_SUITE_P(
    PlatformCommands, BadLines,
    ::testing::Values(
        BadLine{"0.5 tap Door\n1 expect-field Gauge count 3", 2,
                "expect-field: expected Component.field, got \"count\""},
        BadLine{"1 expect-field Gauge GaugeProbe. 3", 1, "expected Component.field"},
        BadLine{"1 expect-field Gauge GaugeProbe.count", 1,
                "expected `expect-field OBJECT Component.field VALUE`, got 2"},
        BadLine{"1 expect-field Gauge GaugeProbe.offset [1,2]", 1,
                "bad vector \"[1,2]\" (write [x,y,z])"},
        BadLine{"1 expect-field Gauge GaugeProbe.offset [1,2,3", 1,
                "bad vector \"[1,2,3\" (write [x,y,z])"},
        BadLine{"1 expect-field Gauge GaugeProbe.offset [1,a,3]", 1, "bad vector"},
        BadLine{"1 expect-field Gauge GaugeProbe.offset [1,2,3]x", 1, "bad vector \"[1,2,3]x\""},
        BadLine{"1 expect-field Gauge GaugeProbe.offset [1, 2, 3", 1,
                "expected `expect-field OBJECT Component.field VALUE`, got 5"},
        BadLine{"0.5 tap Door\n1 call Gauge Damage 1 [1,2]", 2,
                "call: argument 2: bad vector \"[1,2]\""},
        BadLine{"1 call Gauge Damage 1 [1,2,3] 4", 1,
                "expected `call OBJECT METHOD [ARG [ARG]]`, got 5"},
        BadLine{"1 call Gauge Link @", 1, "argument 1: bad reference \"@\""},
        BadLine{"1 call Gauge Hold @Radio:", 1, "bad reference \"@Radio:\""},
        BadLine{"1 expect-playing Radio", 1, "expected `expect-playing OBJECT CLIP`, got 1"},
        BadLine{"1 expect-stopped Radio hum extra", 1,
                "expected `expect-stopped OBJECT [CLIP]`, got 3"},
        BadLine{"1 expect-trace", 1, "expected `expect-trace EVENT [TEXT]`, got 0"},
        BadLine{"1 expect-no-trace fade a b", 1, "expected `expect-no-trace EVENT [TEXT]`, got 3"},
        BadLine{"1 expect-destroyed", 1, "expected `expect-destroyed OBJECT`, got 0"},
        BadLine{"1 set-active Gauge yes", 1, "set-active: needs true or false, got \"yes\""},
        BadLine{"1 set-enabled Gauge GaugeProbe", 1,
                "expected `set-enabled OBJECT Component true|false`, got 2"},
        BadLine{"1 set-enabled Gauge GaugeProbe off", 1, "needs true or false, got \"off\""},
        BadLine{"1 expect-screen 1280by720", 1, "expected WIDTHxHEIGHT in whole pixels"},
        BadLine{"1 expect-screen 0x720", 1, "expected WIDTHxHEIGHT"},
        BadLine{"1 accel 1 2", 1, "expected `accel X Y Z`, got 2"},
        BadLine{"1 accel 1 up 2", 1, "accel: bad number \"up\" for y"},
        BadLine{"1 shake hard", 1, "expected `shake`, got 1"}));

// Reads one accepted line of each form and checks which PlayLine field each operand lands in. The
// entries are indexed from 0 in script order, so a line inserted in the text shifts the numbers
// used below.
TEST(PlayScriptParse, ReadsThePlatformCommandsWithTheirOperands) {
    PlayScript s = PlayScript::Parse(
        "1 expect-field Lamp Light.intensity 0.75\n"
        "1 expect-field Door Sensors.VisualSensor.target @Left/Twin\n"
        "1 expect-field Label Text.text \"Hello there\"\n"
        "1 expect-playing Radio hum\n"
        "1 expect-stopped Radio\n"
        "1 expect-trace fade \"speed 0.5\"\n"
        "1 expect-no-trace filter\n"
        "1 expect-destroyed Monster\n"
        "1 set-active Sleeper true\n"
        "1 set-enabled Lamp Light false\n"
        "1 call Health Damage 10 [1, 2.5, -3]\n"
        "1 call Sensor Handle @Player:Provider \"a b\"\n"
        "1 expect-screen 1344x756\n"
        "1 accel 0 -1 0.5\n"
        "1 shake\n",
        "t.play");
    // Stops the test before the indexing below if a line was dropped or split.
    ASSERT_EQ(s.lines.size(), 15u);
    // "Light.intensity" is cut at the dot into component and field, while the expected value stays
    // text.
    EXPECT_EQ(s.lines[0].component, "Light");
    EXPECT_EQ(s.lines[0].field, "intensity");
    EXPECT_EQ(s.lines[0].value, "0.75");
    // The class name keeps its dots; the field is after the last one.
    EXPECT_EQ(s.lines[1].component, "Sensors.VisualSensor");
    EXPECT_EQ(s.lines[1].field, "target");
    // The expected value is also kept as a script argument, which is how a reference can be told
    // from plain text. The @ marks the reference and is not part of refPath.
    ASSERT_EQ(s.lines[1].args.size(), 1u);
    EXPECT_TRUE(s.lines[1].args[0].isRef);
    EXPECT_EQ(s.lines[1].args[0].refPath, "Left/Twin");
    EXPECT_EQ(s.lines[2].value, "Hello there");
    // The quotes are stripped from the value, and the argument records that they were there.
    EXPECT_TRUE(s.lines[2].args[0].quoted);
    EXPECT_EQ(s.lines[3].op, PlayOp::ExpectPlaying);
    EXPECT_EQ(s.lines[3].value, "hum");
    EXPECT_EQ(s.lines[4].value, "");  // any clip
    // For the trace commands, name holds the event and value the optional text to look for.
    EXPECT_EQ(s.lines[5].name, "fade");
    EXPECT_EQ(s.lines[5].value, "speed 0.5");
    EXPECT_EQ(s.lines[6].op, PlayOp::ExpectNoTrace);
    EXPECT_EQ(s.lines[7].name, "Monster");
    EXPECT_TRUE(s.lines[8].flag);
    EXPECT_EQ(s.lines[9].component, "Light");
    EXPECT_FALSE(s.lines[9].flag);

    const runner::PlayLine& damage = s.lines[10];
    ASSERT_EQ(damage.args.size(), 2u);
    // std::get throws when the variant holds another type, so these two lines check the type as
    // well as the value: 10 must be an int, and the bracketed triple a single Vec3 although it was
    // written with spaces.
    EXPECT_EQ(std::get<int>(damage.args[0].value.v), 10);
    EXPECT_EQ(std::get<engine::Vec3>(damage.args[1].value.v), (engine::Vec3{1, 2.5f, -3}));
    // The text keeps the command as written, without the time in front.
    EXPECT_EQ(damage.text, "call Health Damage 10 [1, 2.5, -3]");

    const runner::PlayLine& handle = s.lines[11];
    ASSERT_EQ(handle.args.size(), 2u);
    // "@Player:Provider" is cut at the colon: the path before it, the type after it.
    EXPECT_EQ(handle.args[0].refPath, "Player");
    EXPECT_EQ(handle.args[0].refType, "Provider");
    EXPECT_EQ(std::get<std::string>(handle.args[1].value.v), "a b");

    EXPECT_EQ(s.lines[12].width, 1344);
    EXPECT_EQ(s.lines[12].height, 756);
    EXPECT_EQ(s.lines[13].target, (engine::Vec3{0, -1, 0.5f}));
    EXPECT_EQ(s.lines[14].op, PlayOp::Shake);

    // Brackets that make no vector stay plain words of a log text.
    PlayScript log = PlayScript::Parse("1 expect-log [error] [x y] [open\n", "t.play");
    EXPECT_EQ(log.lines[0].name, "[error] [x y] [open");
    // Input (accel, shake) cannot fail; every other line can.
    EXPECT_EQ(s.checkCount(), 13);
}

// ReadScriptArg returns its error as a string, empty when the token was accepted, and fills in the
// argument passed to it. The table covers vectors with too few, too many, missing or infinite
// numbers, and references lacking the path or the type.
TEST(PlayScriptParse, VectorsAndReferencesAsArguments) {
    struct Case {
        const char* token;
        bool ok;
        // Compared for refused tokens too: "@Door:" fails yet must be marked as a reference, while
        // "[1,2]" fails and must not be.
        bool isRef;
        // The path and the type are compared for accepted references alone; in the other rows they
        // have no effect.
        const char* path;
        const char* type;
    } cases[] = {
        {"[0,0,0]", true, false, "", ""},    {"[ 1 , -2 , 3e1 ]", true, false, "", ""},
        {"[1,2]", false, false, "", ""},     {"[1,2,3,4]", false, false, "", ""},
        {"[,2,3]", false, false, "", ""},    {"[1,2,inf]", false, false, "", ""},
        {"@Door", true, true, "Door", ""},   {"@Hall/Door:Lock", true, true, "Hall/Door", "Lock"},
        {"@:Lock", false, true, "", "Lock"}, {"@Door:", false, true, "Door", ""},
    };
    for (auto& c : cases) {
        // A new argument for each row, so that nothing left by an earlier token can satisfy the
        // checks.
        runner::ScriptArg a;
        std::string err = runner::ReadScriptArg(c.token, false, a);
        EXPECT_EQ(err.empty(), c.ok) << c.token << ": " << err;
        EXPECT_EQ(a.isRef, c.isRef) << c.token;
        if (c.ok && c.isRef) {
            EXPECT_EQ(a.refPath, c.path) << c.token;
            EXPECT_EQ(a.refType, c.type) << c.token;
        }
        if (c.ok && !c.isRef) {
            // The accepted rows that are no references are all vectors here. A row with a plain
            // number or word would need a check of its own.
            EXPECT_TRUE(std::holds_alternative<engine::Vec3>(a.value.v)) << c.token;
        }
    }
    runner::ScriptArg quoted;
    // The second parameter says that the token stood in quotes. The @ then has no special meaning
    // and remains in the text.
    EXPECT_EQ(runner::ReadScriptArg("@Door", true, quoted), "");
    EXPECT_FALSE(quoted.isRef) << "quoted text stays text";
    EXPECT_EQ(std::get<std::string>(quoted.value.v), "@Door");
}

TEST(PlayScriptParse, ReportsEveryBadLineNotJustTheFirst) {
    auto errors = ErrorsOf("1 tap Door\n2 jump\n3 expect-scene Menu\n4 key-down Nope\n");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("t.play:2: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("t.play:4: ", 0), 0u) << errors[1];
}

TEST(PlayScriptParse, ReadsEveryCommandWithItsOperands) {
    const char* text =
        "# args: --scene Level1 --fps 30\n"
        "0 set-pref CON int 1\n"
        "0 set-pref Name string \"Anna Lee\"\n"
        "0.5 tap \"Main Camera\"   # quoted names may hold spaces\n"
        "1 click Options\n"
        "1 key-down Menu\n"
        "1.25 key-up E\n"
        "2 touch 1 move 10.5 20\n"
        "2 axis Horizontal -0.5\n"
        "3 walk-to 1 2 3\n"
        "3 call Door Open\n"
        "3 call Door Damage 0.25\n"
        "3 call Door Lock true\n"
        "3 call Door Say \"12\"\n"
        "4 expect-scene MainMenu\n"
        "4 expect-active LenGUE/ENGLEN false\n"
        "4 expect-pref Sen 0\n"
        "4 expect-log Scene  'X'   loaded\n"
        "5 quit\n"
        "# comments after quit are fine\n";
    PlayScript s = PlayScript::Parse(text, "t.play");
    ASSERT_EQ(s.lines.size(), 18u);
    // The words after "# args:" are split at the spaces and kept in order, apart from the played
    // lines.
    EXPECT_EQ(s.extraArgs, (std::vector<std::string>{"--scene", "Level1", "--fps", "30"}));

    EXPECT_EQ(s.lines[0].op, PlayOp::SetPref);
    // A preference is stored as its kind plus the text of the value, so "1" is still a string
    // here.
    EXPECT_EQ(s.lines[0].prefKind, runner::PrefKind::Int);
    EXPECT_EQ(s.lines[0].value, "1");
    EXPECT_EQ(s.lines[1].prefKind, runner::PrefKind::String);
    EXPECT_EQ(s.lines[1].value, "Anna Lee");

    EXPECT_EQ(s.lines[2].op, PlayOp::Tap);
    EXPECT_EQ(s.lines[2].name, "Main Camera");
    EXPECT_DOUBLE_EQ(s.lines[2].time, 0.5);
    EXPECT_EQ(s.lines[2].line, 4);
    // The time and the trailing comment are cut off, but the quotes stay as written; in name they
    // are removed.
    EXPECT_EQ(s.lines[2].text, "tap \"Main Camera\"");

    EXPECT_EQ(s.lines[4].key, engine::KeyCode::Menu);
    EXPECT_EQ(s.lines[5].op, PlayOp::KeyUp);
    EXPECT_EQ(s.lines[5].key, engine::KeyCode::E);

    EXPECT_EQ(s.lines[6].touchId, 1);
    EXPECT_EQ(s.lines[6].phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(s.lines[6].point.x, 10.5f);
    EXPECT_FLOAT_EQ(s.lines[6].point.y, 20.f);
    EXPECT_EQ(s.lines[7].name, "Horizontal");
    EXPECT_FLOAT_EQ(s.lines[7].number, -0.5f);
    EXPECT_FLOAT_EQ(s.lines[8].target.z, 3.f);

    // A call without an argument is valid and leaves arg empty.
    EXPECT_TRUE(s.lines[9].arg.empty());
    EXPECT_EQ(s.lines[9].method, "Open");
    // Unquoted tokens get their type from how they look: 0.25 becomes a float and true a bool.
    EXPECT_TRUE(std::holds_alternative<float>(s.lines[10].arg.v));
    EXPECT_TRUE(std::holds_alternative<bool>(s.lines[11].arg.v));
    EXPECT_EQ(std::get<std::string>(s.lines[12].arg.v), "12");  // quoted: stays text

    EXPECT_EQ(s.lines[14].name, "LenGUE/ENGLEN");
    EXPECT_FALSE(s.lines[14].flag);
    // Unquoted log text is put together from its words with one space between them, so the runs of
    // spaces in the script are gone. The single quotes are ordinary characters and stay.
    EXPECT_EQ(s.lines[16].name, "Scene 'X' loaded");
    // Of the 18 lines, seven are no checks: two set-pref, two key lines, touch, axis and quit.
    // That leaves the 11 counted below.
    EXPECT_EQ(s.lines[17].op, PlayOp::Quit);

    // Expectations, taps, clicks, calls and walks can fail; plain input cannot.
    EXPECT_EQ(s.checkCount(), 11);
}

// The point goes to target and the tolerance to number, a field that the axis command uses for its
// value.
TEST(PlayScriptParse, ExpectNearReadsAnObjectAPointAndATolerance) {
    PlayScript s = PlayScript::Parse(
        "2 expect-near \"Main Camera\" 1 -2 3.5 0.25\n3 expect-near P 0 0 0 0\n", "t.play");
    ASSERT_EQ(s.lines.size(), 2u);
    const runner::PlayLine& l = s.lines[0];
    EXPECT_EQ(l.op, PlayOp::ExpectNear);
    EXPECT_EQ(l.name, "Main Camera");
    // Exact comparison works because 1, -2 and 3.5 have exact float values.
    EXPECT_EQ(l.target, (engine::Vec3{1, -2, 3.5f}));
    EXPECT_FLOAT_EQ(l.number, 0.25f);
    EXPECT_FLOAT_EQ(s.lines[1].number, 0.f);  // an exact position is fine
    EXPECT_EQ(s.checkCount(), 2);
}

// "# after:" looks like a comment but is read as an instruction. Without it the field is empty.
// Two names are refused, and the message gives the line of the instruction itself, 2 in this case.
TEST(PlayScriptParse, AnAfterLineNamesTheScriptToPlayFirst) {
    EXPECT_EQ(PlayScript::Parse("# after: demo_first.play\n1 quit\n", "t.play").after,
              "demo_first.play");
    EXPECT_EQ(PlayScript::Parse("1 quit\n", "t.play").after, "");
    auto errors = ErrorsOf("# note\n# after: a.play b.play\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "t.play:2: \"# after:\" names one script, got 2");
}

// Equal times are accepted; it is a time that goes back that is refused. The order carries
// meaning: if the first two lines were swapped, A would be released before it was pressed.
TEST(PlayScriptParse, LinesAtTheSameTimeKeepTheirOrder) {
    PlayScript s = PlayScript::Parse("1 key-down A\n1 key-up A\n1 key-down B\n", "t.play");
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].key, engine::KeyCode::A);
    EXPECT_EQ(s.lines[1].op, PlayOp::KeyUp);
    EXPECT_EQ(s.lines[2].key, engine::KeyCode::B);
}

// A token is an int if it can be, then a float, a bool or text. "1e2" counts as a float although
// its value is whole, and a quoted token is text whatever it looks like.
TEST(PlayScriptParse, CallArgumentsTakeTheNarrowestType) {
    struct Case {
        const char* token;
        bool quoted;
        size_t index;  // variant alternative: 1 int, 2 float, 3 bool, 4 text
    } cases[] = {
        {"3", false, 1},    {"-7", false, 1},   {"0.5", false, 2},
        {"1e2", false, 2},  {"true", false, 3}, {"false", false, 3},
        {"Door", false, 4}, {"3", true, 4},     {"true", true, 4},
    };
    for (auto& c : cases)
        EXPECT_EQ(runner::ParseArgument(c.token, c.quoted).v.index(), c.index) << c.token;
}

TEST(PlayScriptLoad, AnUnreadableFileIsAnError) {
    try {
        // If Load returned normally, the catch block would be skipped and the test would pass,
        // hence the FAIL after it.
        PlayScript::Load("/nonexistent/none.play");
        FAIL() << "no error";
    } catch (const PlayScriptError& e) {
        // The message must name the path, here without a line number, as no line was read.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/none.play: cannot be read"),
                  std::string::npos);
    }
}

}  // namespace
