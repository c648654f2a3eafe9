/*
 * Tests the command line from its arguments to its exit status and output. Most tests call the
 * runner's Main inside the test process and compare the captured streams; one starts the real
 * executable through the shell. The statuses follow one scheme: 0 for success, 1 when a check or
 * lookup fails, 2 for bad usage or a script that cannot be read. Tests that need extra content
 * files copy the "basic" fixture into a temporary folder first, which leaves the fixture itself
 * unchanged.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlatformProbes.h"
#include "app/Commands.h"
#include "engine/prefs/PrefStore.h"
#include "support/Runner.h"

using apptest::Fixture;
using apptest::TempDir;

namespace {

struct Cli {
    int code;
    std::string out, err;
};

// Takes the arguments without a program name, so the first one is the subcommand. As the command
// runs in this process, classes a test registers beforehand are known to it too.
Cli Nighttape(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runner::Main(args, out, err);
    return {code, out.str(), err.str()};
}

// The real executable, for the statuses a shell sees.
int RunExecutable(const std::string& args) {
    // The path is quoted for the shell, but args goes in as it is, so callers quote their own
    // paths with Q. Output is thrown away because just the status is wanted.
    std::string cmd = std::string("'") + NT_RUNNER_PATH + "' " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it.
    // A process ended by a signal has no exit code and gives -1, which matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Quotes a path for the shell, so that spaces in it do not split it. The path itself must not
// contain a single quote.
std::string Q(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// One run of a script and its expected outcome. `name` also becomes the test's name, so it must be
// unique and made of letters, digits or underscores; `extra` holds arguments added after the
// standard ones.
struct RunCase {
    const char* name;
    const char* script;
    std::vector<std::string> extra;
    int code;
    const char* err;  // part of stderr, or nullptr
};
// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// its raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunStatuses : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunStatuses, MatchTheOutcome) {
    const RunCase& c = GetParam();
    // A new folder for each case, so no stored data passes from one case to the next.
    TempDir dir;
    // The file name matters: the expected messages begin with it, as in "s.play:1:".
    auto script = dir.Write("s.play", c.script);
    std::vector<std::string> args = {"run",
                                     "--content",
                                     Fixture("basic").string(),
                                     "--data",
                                     (dir.path() / "data").string(),
                                     "--script",
                                     script.string()};
    // The extras come after the standard arguments and do not replace them. That is how
    // RepeatedOption works: its "--content" is the second one on the line and must be refused, not
    // win over the first.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Cli r = Nighttape(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // Cases without an expected text check the status alone and leave stderr unexamined.
    if (c.err) {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// FailedExpectation and BadLine show the line between 1 and 2: a well-formed check that does not
// hold gives 1, a line that cannot be read gives 2. In BadLine, MalformedVector and
// UnknownComponent the first line is correct and the second is at fault, so the message must carry
// the number 2. MalformedVector gives two numbers for a field of three, and TooManyArguments
// passes three arguments to a method.
INSTANTIATE_TEST_SUITE_P(
    Cli, RunStatuses,
    ::testing::Values(
        RunCase{"Passing",
                "0.5 expect-scene Room\n0.5 expect-active Hidden false\n0.5 expect-active "
                "Shelf/Lamp true\n"
                "1 call Speaker Play\n1 tap Box\n",
                {},
                0,
                nullptr},
        RunCase{"FailedExpectation",
                "1 expect-scene Hall\n",
                {},
                1,
                "s.play:1: expected scene 'Hall', got 'Room'"},
        RunCase{"BadLine",
                "1 expect-scene Room\n2 tapp Box\n",
                {},
                2,
                "s.play:2: unknown command \"tapp\""},
        RunCase{"UnknownScene", "1 quit\n", {"--scene", "Cellar"}, 2, "unknown scene 'Cellar'"},
        RunCase{"OtherScene", "0.5 expect-scene Hall\n", {"--scene", "Hall"}, 0, nullptr},
        RunCase{"UnknownOption", "1 quit\n", {"--bogus"}, 2, "--bogus"},
        RunCase{
            "TwoTraces", "1 quit\n", {"--trace", "--trace-json", "/tmp/x.jsonl"}, 2, "excludes"},
        RunCase{"ZeroFps", "1 quit\n", {"--fps", "0"}, 2, "--fps"},
        RunCase{"RepeatedOption", "1 quit\n", {"--content", "/elsewhere"}, 2, "--content"},
        RunCase{"PlatformChecks",
                "0.5 expect-field Box BoxCollider.size [1, 1, 1]\n0.5 expect-stopped Speaker\n"
                "1 call Speaker Play\n1.1 expect-playing Speaker hum\n"
                "1.1 expect-trace sound-played Speaker\n1.2 set-enabled Box BoxCollider false\n"
                "1.3 expect-field Box BoxCollider.enabled false\n",
                {},
                0,
                nullptr},
        RunCase{"FailedFieldCheck",
                "1 expect-field Box BoxCollider.isTrigger true\n",
                {},
                1,
                "s.play:1: expected BoxCollider.isTrigger of 'Box' = true, got false"},
        RunCase{"MalformedVector",
                "1 expect-scene Room\n2 expect-field Box BoxCollider.size [1,1]\n",
                {},
                2,
                "s.play:2: expect-field: bad vector \"[1,1]\""},
        RunCase{"TooManyArguments",
                "1 call Speaker Play 1 2 3\n",
                {},
                2,
                "s.play:1: wrong number of arguments for call"},
        RunCase{"UnknownComponent",
                "1 expect-scene Room\n2 set-enabled Box Collidr false\n",
                {},
                2,
                "s.play:2: unknown component \"Collidr\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, TheExecutableExitsWithTheRunStatus) {
    TempDir dir;
    auto good = dir.Write("good.play", "0.5 expect-scene Room\n");
    auto bad = dir.Write("bad.play", "0.5 expect-scene Hall\n");
    // "later" stands where the time in seconds belongs, so the script cannot be read.
    auto broken = dir.Write("broken.play", "later expect-scene Room\n");
    std::string common =
        "run --content " + Q(Fixture("basic")) + " --data " + Q(dir.path() / "data");
    EXPECT_EQ(RunExecutable(common + " --script " + Q(good)), 0);
    EXPECT_EQ(RunExecutable(common + " --script " + Q(bad)), 1);
    EXPECT_EQ(RunExecutable(common + " --script " + Q(broken)), 2);
    // An unknown command and no command at all are both usage errors, while asking for help is a
    // success.
    EXPECT_EQ(RunExecutable("fly"), 2);
    EXPECT_EQ(RunExecutable(""), 2);
    EXPECT_EQ(RunExecutable("--help"), 0);
    // Faults found in content give 1, like a failed expectation, and not 2.
    EXPECT_EQ(RunExecutable("check --content " + Q(Fixture("broken"))), 1);
}

TEST(Cli, ScreenSetsTheDeviceScreenTheGameWakesTo) {
    // Must come before the run, because the "probe" fixture needs the test's own class in the
    // registry to log the screen size the script waits for.
    apptest::RegisterProbe();
    TempDir dir;
    auto script = dir.Write("s.play", "0.1 expect-log screen 1344x756 resolution 1344x756\n");
    Cli r = Nighttape({"run", "--content", Fixture("probe").string(), "--data",
                       (dir.path() / "d").string(), "--script", script.string(), "--screen",
                       "1344x756"});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(Cli, AMalformedScreenIsAUsageErrorSayingWhatIsExpected) {
    TempDir dir;
    auto script = dir.Write("s.play", "0.5 expect-scene Room\n");
    // In order: no height, a third number, a width below 1, no numbers at all, and a negative
    // width. The value is joined on with "=", so "-1x756" does not stand as an argument of its own
    // that begins with a dash.
    for (const char* value : {"1344", "1344x756x2", "0x756", "big", "-1x756"}) {
        Cli r = Nighttape({"run", "--content", Fixture("basic").string(), "--data",
                           (dir.path() / "d").string(), "--script", script.string(),
                           std::string("--screen=") + value});
        EXPECT_EQ(r.code, 2) << value;
        // The whole of stderr is compared, so the message must quote the refused value and nothing
        // may come before or after it.
        EXPECT_EQ(r.err, std::string("nighttape: --screen takes WIDTHxHEIGHT in whole pixels, each "
                                     "1 to 16384 (e.g. 1344x756), got '") +
                             value + "'\n");
    }
}

TEST(Cli, JsonTraceGoesToItsFile) {
    TempDir dir;
    auto script = dir.Write("s.play", "0.5 expect-scene Room\n");
    auto trace = dir.path() / "trace.jsonl";
    Cli r = Nighttape({"run", "--content", Fixture("basic").string(), "--data",
                       (dir.path() / "d").string(), "--script", script.string(), "--trace-json",
                       trace.string()});
    // Stops the test here on failure, since the trace of a failed run would say little.
    ASSERT_EQ(r.code, 0) << r.err;
    std::string json = apptest::ReadFile(trace);
    // The text is matched as written, so the order of the keys and the form of the time, 0.0 and
    // not 0, are part of what is tested.
    EXPECT_NE(json.find("{\"frame\":0,\"kind\":\"scene-loaded\",\"subject\":\"Room\",\"t\":0.0}"),
              std::string::npos)
        << json;
    EXPECT_EQ(r.out, "play: 1 checks, 0 failed\n");  // the timeline is not on stdout
}

// The fixture holds three errors: the misspelt field, the scene that cannot be read and the bad
// script line. The orphan scene is a warning, which is printed but left out of the count of 3.
TEST(Check, ABrokenContentFolderNamesFileObjectComponentAndField) {
    Cli r = Nighttape({"check", "--content", Fixture("broken").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find(
            "scenes/Bad.json: object 'Radio', component AudioSource, field 'volum': unknown field"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("scenes/Missing.json: cannot be read"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scenes/Orphan.json is not on the build list"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("play/typo.play:2: unknown command \"tapp\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "check: 3 scenes, 3 errors\n");
}

TEST(Check, AGoodContentFolderPasses) {
    Cli r = Nighttape({"check", "--content", Fixture("basic").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "check: 2 scenes, 0 errors\n");
    // An empty stderr means there were no warnings either, which the error count alone would not
    // show.
    EXPECT_EQ(r.err, "");
}

TEST(Check, PlayScriptsMustExpectScenesOfTheBuildList) {
    TempDir content;
    std::filesystem::copy(Fixture("basic"), content.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(content.path() / "play");
    content.Write("play/a.play",
                  "# args: --scene Attic\n1 expect-scene Room\n2 expect-scene Cellar\n");
    content.Write("play/b.play", "# after: a.play\n1 expect-scene Room\n");
    content.Write("play/c.play", "# after: gone.play\n1 expect-scene Room\n");
    Cli r = Nighttape({"check", "--content", content.path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("a.play:3: expect-scene names 'Cellar', which is not on the build list"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("starts in 'Attic'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("c.play: \"# after:\" names gone.play"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "check: 2 scenes, 3 errors\n");
}

TEST(Check, PlayScriptsMustNameRegisteredClassesAndFields) {
    TempDir content;
    std::filesystem::copy(Fixture("basic"), content.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(content.path() / "play");
    content.Write("play/a.play",
                  "1 expect-field Box BoxCollider.size [1,1,1]\n"
                  "2 expect-field Box BoxColider.size [1,1,1]\n"
                  "3 expect-field Box BoxCollider.radius 1\n"
                  "4 set-enabled Box Lantern false\n");
    Cli r = Nighttape({"check", "--content", content.path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("a.play:2: unknown component \"BoxColider\""), std::string::npos) << r.err;
    // The message also lists the fields the component does have, so a field added to BoxCollider
    // changes this text.
    EXPECT_NE(r.err.find("a.play:3: BoxCollider has no field or property \"radius\" (it has "
                         "isTrigger, center, size)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("a.play:4: unknown component \"Lantern\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "check: 2 scenes, 3 errors\n");
}

TEST(Check, ABadProjectFileIsOneError) {
    TempDir content;
    // The unknown key is the one error. The empty build list adds none of its own and leaves 0
    // scenes to check.
    content.Write("project.json", "{ \"buildList\": [], \"colour\": 1 }");
    content.Write("assets.json", "{}");
    Cli r = Nighttape({"check", "--content", content.path().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("project.json: unknown key \"colour\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "check: 0 scenes, 1 errors\n");
}

// Gives each test a fresh folder with three stored prefs, one of each type: int, float and string.
class Prefs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is local to SetUp, so it is closed before a command opens the same file.
        engine::PrefStore s(data.path() / "prefs.sqlite");
        s.SetInt("CON", 1);
        s.SetFloat("Time", 12.5f);
        s.SetString("Name", "Anna");
        s.Save();
    }
    // Puts "prefs --data <folder>" in front of the arguments, so tests pass just the action and
    // what follows it.
    Cli Cmd(std::vector<std::string> args) {
        args.insert(args.begin(), {"prefs", "--data", data.path().string()});
        return Nighttape(args);
    }
    TempDir data;
};

TEST_F(Prefs, ListShowsEveryKeyWithItsType) {
    Cli r = Cmd({"list"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The keys come out in alphabetical order, not in the order SetUp stored them (CON, Time,
    // Name). Strings are quoted here, while `get` prints them bare.
    EXPECT_EQ(r.out, "CON = int 1\nName = string \"Anna\"\nTime = float 12.5\n");
}

TEST_F(Prefs, GetPrintsTheValueOrFailsWhenAbsent) {
    struct {
        const char* key;
        int code;
        const char* out;
    } cases[] = {{"CON", 0, "1\n"}, {"Time", 0, "12.5\n"}, {"Name", 0, "Anna\n"}, {"Level", 1, ""}};
    for (auto& c : cases) {
        Cli r = Cmd({"get", c.key});
        EXPECT_EQ(r.code, c.code) << c.key;
        EXPECT_EQ(r.out, c.out) << c.key;
    }
    EXPECT_NE(Cmd({"get", "Level"}).err.find("no pref \"Level\""), std::string::npos);
}

TEST_F(Prefs, ClearDeletesEverythingAndSaves) {
    Cli r = Cmd({"clear"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "cleared 3 prefs\n");
    // Opens the file again, so the check sees what was saved and not what the command held in
    // memory.
    engine::PrefStore s(data.path() / "prefs.sqlite");
    EXPECT_TRUE(s.Keys().empty());
}

TEST_F(Prefs, DataMayFollowTheAction) {
    // Calls the runner directly, because Cmd would put --data before the action.
    Cli r = Nighttape({"prefs", "get", "CON", "--data", data.path().string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
}

TEST_F(Prefs, AnUnknownActionIsAUsageError) {
    // An unknown action, no action, and `get` without a key.
    EXPECT_EQ(Cmd({"erase"}).code, 2);
    EXPECT_EQ(Cmd({}).code, 2);
    EXPECT_EQ(Cmd({"get"}).code, 2);
}

// A store that cannot be read fails the command once. The file is renamed with ".corrupt" added,
// its bytes unchanged, and the next command starts with a new store.
TEST(PrefsCorrupt, ACorruptStoreIsReportedAndMovedAside) {
    TempDir data;
    const std::string junk = "this is not a preference store, just some bytes";
    data.Write("prefs.sqlite", junk);
    Cli r = Nighttape({"prefs", "--data", data.path().string(), "list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is not a valid preference store"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(apptest::ReadFile(data.path() / "prefs.sqlite.corrupt"), junk);  // nothing is lost
    // The fresh store that took its place works.
    Cli again = Nighttape({"prefs", "--data", data.path().string(), "list"});
    EXPECT_EQ(again.code, 0) << again.err;
}

// The demo runs demo_first.play and then demo_second.play on the same stored data. No --data is
// given, so the test relies on the command to carry the pref from one run to the other.
TEST(Demo, TheSecondRunSeesWhatTheFirstStored) {
    TempDir content;
    std::filesystem::copy(Fixture("basic"), content.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(content.path() / "play");
    content.Write("play/demo_first.play", "0.5 call Speaker Play\n0 set-pref placeholder int 0\n");
    Cli bad = Nighttape({"demo", "--content", content.path().string()});
    EXPECT_EQ(bad.code, 2) << "a bad first script stops the demo";
    // The heading of the second run must be missing, which shows that the demo stopped and did not
    // merely report the error at its end.
    EXPECT_EQ(bad.out.find("second start"), std::string::npos) << bad.out;

    // Replaces the bad script with one that stores progress = 4, the value the second script then
    // expects.
    content.Write("play/demo_first.play", "0.5 expect-scene Room\n0.5 set-pref progress int 4\n");
    content.Write("play/demo_second.play",
                  "# args: --scene Hall\n0.5 expect-scene Hall\n0.5 expect-pref progress 4\n");
    Cli r = Nighttape({"demo", "--content", content.path().string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("== first start"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("== second start"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene-loaded     Hall"), std::string::npos) << r.out;
    // Two checks belong to the second script, its scene and its pref; the first script has just
    // one. This line therefore shows that the pref was read back as 4.
    EXPECT_NE(r.out.find("play: 2 checks, 0 failed"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Returns a pointer into `all`, valid as long as that document lives and is not changed, or
// nullptr if no class has the name. Callers assert on the pointer before they use it.
const nlohmann::json* FindClass(const nlohmann::json& all, const std::string& name) {
    for (auto& c : all)
        if (c["name"] == name) return &c;
    return nullptr;
}

// The same search within one list of a class, such as its fields or methods.
const nlohmann::json* FindNamed(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list)
        if (e["name"] == name) return &e;
    return nullptr;
}

// Picks a few known classes and checks one kind of entry on each. The loop over neighbouring names
// uses a strict less-than, so it rules out two classes of the same name as well as a wrong order.
TEST(Classes, JsonListsFieldsWithDefaultsMethodsAndEvents) {
    Cli r = Nighttape({"classes", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json all = nlohmann::json::parse(r.out);
    ASSERT_TRUE(all.is_array());

    const nlohmann::json* box = FindClass(all, "BoxCollider");
    ASSERT_TRUE(box) << "BoxCollider is an engine class";
    const nlohmann::json* size = FindNamed((*box)["fields"], "size");
    ASSERT_TRUE(size);
    EXPECT_EQ((*size)["type"], "vector3");
    EXPECT_EQ((*size)["default"], nlohmann::json({1.0, 1.0, 1.0}));
    const nlohmann::json* trigger = FindNamed((*box)["fields"], "isTrigger");
    ASSERT_TRUE(trigger);
    EXPECT_EQ((*trigger)["default"], false);

    // Floats print as written in the code, not as the double next to them.
    const nlohmann::json* cc = FindClass(all, "CharacterController");
    ASSERT_TRUE(cc);
    // Compares the printed text, since a plain conversion of 0.3f to double would print as
    // 0.30000001192092896.
    EXPECT_EQ((*FindNamed((*cc)["fields"], "stepOffset"))["default"].dump(), "0.3");

    const nlohmann::json* damage = FindClass(all, "DamageHandler");
    ASSERT_TRUE(damage);
    const nlohmann::json* hit = FindNamed((*damage)["methods"], "Damage");
    ASSERT_TRUE(hit);
    EXPECT_EQ((*hit)["parameters"], nlohmann::json({"float"}));
    // Event lists are events, not fields.
    EXPECT_TRUE(FindNamed((*damage)["events"], "OnDeath"));
    EXPECT_FALSE(FindNamed((*damage)["fields"], "OnDeath"));
    EXPECT_TRUE(FindNamed((*damage)["fields"], "health"));

    const nlohmann::json* fade = FindClass(all, "FadeInOut");
    ASSERT_TRUE(fade) << "a game class";
    const nlohmann::json* fadeIn = FindNamed((*fade)["methods"], "fadeIn");
    ASSERT_TRUE(fadeIn);
    // A method without parameters has an empty list, not a missing one.
    EXPECT_EQ((*fadeIn)["parameters"], nlohmann::json::array());

    // Sorted by name; every entry has all four lists.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1]["name"].get<std::string>(), all[i]["name"].get<std::string>());
    for (auto& c : all)
        for (const char* list : {"fields", "methods", "properties", "events"})
            EXPECT_TRUE(c[list].is_array()) << c["name"] << " " << list;
}

TEST(Classes, ShowPropertiesAndMethodsOfTwoParameters) {
    apptest::RegisterPlatformProbes();  // test-local classes join the registry
    Cli r = Nighttape({"classes", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json all = nlohmann::json::parse(r.out);
    const nlohmann::json* gauge = FindClass(all, "GaugeProbe");
    ASSERT_TRUE(gauge);
    const nlohmann::json* doubled = FindNamed((*gauge)["properties"], "doubled");
    ASSERT_TRUE(doubled);
    EXPECT_EQ((*doubled)["type"], "int");
    EXPECT_EQ((*FindNamed((*gauge)["properties"], "status"))["type"], "string");
    EXPECT_EQ((*FindNamed((*gauge)["methods"], "Damage"))["parameters"],
              nlohmann::json({"float", "vector3"}));
    // A parameter that refers to a component is listed with the class it refers to.
    EXPECT_EQ((*FindNamed((*gauge)["methods"], "Hold"))["parameters"],
              nlohmann::json({"reference to AudioSource"}));
    EXPECT_EQ((*FindNamed((*gauge)["fields"], "label"))["default"], "two words");
    // A field a Value cannot hold has its type and no default.
    const nlohmann::json* marks = FindNamed((*gauge)["fields"], "marks");
    ASSERT_TRUE(marks);
    EXPECT_EQ((*marks)["type"], "array");
    // The key itself must be absent; a null default would fail here.
    EXPECT_FALSE(marks->contains("default"));
}

// The text form is matched in pieces that run across line ends, so the order of the fields and the
// indentation, two spaces for a heading and four for a member, are tested too.
TEST(Classes, TextIsTheSameReferenceReadably) {
    Cli r = Nighttape({"classes"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(
        r.out.find("BoxCollider\n  fields:\n    isTrigger: bool = false\n"
                   "    center: vector3 = [0.0,0.0,0.0]\n    size: vector3 = [1.0,1.0,1.0]\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  methods:\n    Damage(float)\n"), std::string::npos);
    EXPECT_NE(r.out.find("  events:\n    OnDamage\n    OnDeath\n"), std::string::npos);
    EXPECT_NE(r.out.find("Transform (always enabled)\n"), std::string::npos);
    EXPECT_NE(r.out.find("(reference to Sensors.DamageSensorDataProvider)"), std::string::npos);
    // Just the word after the total is checked, because the number of classes changes with what is
    // registered, including classes added by other tests in this process.
    EXPECT_NE(r.out.find(" classes\n"), std::string::npos);
}

TEST(Classes, AnUnknownOptionIsAUsageError) {
    EXPECT_EQ(Nighttape({"classes", "--yaml"}).code, 2);
}

}  // namespace
