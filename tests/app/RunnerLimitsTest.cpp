// What the runner refuses (times and numbers it cannot play, empty names, folders given as
// scripts) and how it keeps progress: flushed at scene switches and on SIGINT/SIGTERM, a failed
// save failing the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "app/PlayScript.h"
#include "engine/prefs/PrefStore.h"
#include "support/Runner.h"

using apptest::Fixture;
using apptest::TempDir;

namespace {

struct Cli {
    int code;
    std::string out, err;
};

Cli Nighttape(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runner::Main(args, out, err);
    return {code, out.str(), err.str()};
}

std::string ParseError(const std::string& text) {
    try {
        runner::PlayScript::Parse(text, "s.play");
    } catch (const runner::PlayScriptError& e) {
        return e.what();
    }
    return "";
}

// The pref as the store on disk has it now ("" when absent), read beside a running game.
std::string OnDisk(const std::filesystem::path& data, const std::string& key) {
    if (!std::filesystem::exists(data / "prefs.sqlite")) return "";
    engine::PrefStore s(data / "prefs.sqlite");
    return s.Describe(key);
}

// The shipped game run by the real executable in the background, its output discarded.
struct Child {
    pid_t pid = -1;
    explicit Child(const std::vector<std::string>& args) {
        pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv{const_cast<char*>(NT_RUNNER_PATH)};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(NT_RUNNER_PATH, argv.data());
            _exit(127);
        }
    }
    // Polls (every 20 ms, for at most 60 s) until `done` holds; false when it never did.
    template <class F>
    bool WaitUntil(F done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Sends `sig` and gives the exit status, or 1000 + the signal that ended it.
    int Stop(int sig) {
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : -1;
    }
};

}  // namespace

TEST(RunnerLimits, ScriptLinesBeyondWhatCanBePlayedAreUsageErrorsWithTheirLine) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    const Case cases[] = {
        {"1e12 quit", "s.play:2: time 1e12 is beyond the longest run, 1000000 s"},
        {"nan quit", "s.play:2: bad time \"nan\""},
        {"inf quit", "s.play:2: bad time \"inf\""},
        {"1 set-pref Sen float 1e39", "s.play:2: set-pref: the float 1e39 is beyond float range"},
        {"1 set-pref \"\" int 1", "s.play:2: set-pref: the preference key is empty"},
        {"1 expect-pref \"\" 1", "s.play:2: expect-pref: the preference key is empty"},
        {"1 walk-to 1e39 0 0", "s.play:2: walk-to: bad number \"1e39\" for x (beyond float range)"},
        {"1 call Probe Scale 1e39", "s.play:2: call: argument 1: 1e39 is beyond float range"},
    };
    for (const Case& c : cases) {
        std::string err = ParseError(std::string("0 expect-scene Room\n") + c.line + "\n");
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.line << ": " << err;
    }
    EXPECT_EQ(ParseError("1000000 quit\n"), "");  // the longest run itself is fine
    // A byte-order mark before the first line is not part of it.
    EXPECT_EQ(runner::PlayScript::Parse("\xEF\xBB\xBF"
                                        "0.5 expect-scene Room\n",
                                        "s.play")
                  .lines.at(0)
                  .time,
              0.5);
}

TEST(RunnerLimits, CommandLineRefusalsExitTwoSayingWhy) {
    TempDir dir;
    const std::string content = Fixture("basic").string();
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds must be a number above 0 and at most 1e+06"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e12"}, "--seconds must be a number above 0 and at most 1e+06"},
        {{"--script", dir.path().string()}, "is a folder, not a script"},
        {{"--data", ""}, "--data needs a folder, got an empty name"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"run", "--content", content};
        if (c.args[0] != "--data") args.insert(args.end(), {"--data", (dir.path() / "d").string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        Cli r = Nighttape(args);
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args[1] << ": " << r.err;
    }
    Cli prefs = Nighttape({"prefs", "--data", "", "list"});
    EXPECT_EQ(prefs.code, 2);
}

TEST(RunnerLimits, AStoreThatCannotBeUsedFailsTheRunAndTheClear) {
    TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(mkfifo((data / "prefs.sqlite").c_str(), 0644), 0);
    auto script = dir.Write("s.play", "0.1 set-pref Sen int 3\n0.2 expect-scene Room\n");
    Cli run = Nighttape({"run", "--content", Fixture("basic").string(), "--data", data.string(),
                         "--script", script.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the preferences could not be saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    Cli clear = Nighttape({"prefs", "--data", data.string(), "clear"});
    EXPECT_EQ(clear.code, 1);
    EXPECT_NE(clear.err.find("cannot clear the preferences"), std::string::npos) << clear.err;
    EXPECT_EQ(clear.out.find("cleared"), std::string::npos) << clear.out;
}

TEST(RunnerLimits, AKillLosesAtMostWhatChangedSinceTheLastSceneSwitch) {
    TempDir dir;
    const auto data = dir.path() / "data";
    // The language choice stores its prefs and switches to the menu; the run then goes on.
    auto script = dir.Write("s.play", "7.6 tap ENGLEN\n900000 expect-scene MainMenu\n");
    Child game(
        {"run", "--content", NT_CONTENT_DIR, "--data", data.string(), "--script", script.string()});
    // On disk while the game still runs: flushed by the switch, not by the end of the run.
    EXPECT_TRUE(game.WaitUntil([&] { return OnDisk(data, "NewLeng") == "int 2"; }));
    EXPECT_EQ(game.Stop(SIGKILL), 1000 + SIGKILL);
    EXPECT_EQ(OnDisk(data, "NewLeng"), "int 2");
}

TEST(RunnerLimits, SigintAndSigtermSaveAndExitWithTheSignal) {
    for (int sig : {SIGINT, SIGTERM}) {
        TempDir dir;
        const auto data = dir.path() / "data";
        // Set in the first frames of the logo scene, long before any switch or the end.
        auto script = dir.Write("s.play", "0.05 set-pref Mark int 7\n900000 expect-scene Start\n");
        Child game({"run", "--content", NT_CONTENT_DIR, "--data", data.string(), "--script",
                    script.string()});
        ASSERT_TRUE(game.WaitUntil([&] { return std::filesystem::exists(data / "prefs.sqlite"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well past 0.05 s of play
        EXPECT_EQ(OnDisk(data, "Mark"), "") << sig;
        EXPECT_EQ(game.Stop(sig), 128 + sig);
        EXPECT_EQ(OnDisk(data, "Mark"), "int 7") << sig;
    }
}
