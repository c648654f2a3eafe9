#pragma once
// Runs the game headless: boots a scene, ticks fixed frames and plays a .play script against it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/PlayScript.h"
#include "app/ScreenSize.h"

namespace engine {
class Application;
}

namespace runner {

// Exit statuses of the nighttape command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a failed expectation or invalid content
constexpr int kExitUsage = 2;   // a bad command line, a bad .play line, an unknown scene

enum class TraceMode { None, Readable, Json };

struct RunOptions {
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // empty: a temporary folder, removed afterwards
    std::string scene;              // empty: the first scene of the build list
    std::optional<PlayScript> script;
    std::optional<double> seconds;  // stop after this much real time
    double fps = 60;
    std::optional<ScreenSize> screen;  // the device screen; empty: the project's size
    uint64_t seed = 0;
    TraceMode trace = TraceMode::None;
    std::filesystem::path traceJsonFile;  // TraceMode::Json
    bool echoLog = false;                 // every log line to stderr, not only errors
    // A front end's part of the run (`nighttape shot` draws the frames): called once the game
    // is set up, before its first scene boots, and after every frame.
    std::function<void(engine::Application&)> onSetUp;
    std::function<void(engine::Application&)> afterFrame;
};

struct RunResult {
    int exitCode = kExitOk;
    int checks = 0;  // lines that could fail (expectations, taps, calls ...)
    int failed = 0;
    std::string finalScene;
    double endTime = 0;  // real seconds played
};

// Without a script and without `seconds`, a run lasts this long.
constexpr double kDefaultSeconds = 10;
// A script's run goes on this long after its last line (and after the end of a walk still going
// then), so the last input has effects to see.
constexpr double kScriptGrace = 0.25;
// A walk-to that has not brought the player closer for this long (real seconds) is blocked.
constexpr double kWalkBlockedAfter = 1.0;
// Closer by less than this (metres, horizontally) is no progress.
constexpr float kWalkProgress = 0.01f;

// Trace and the summary go to `out`; errors and failed expectations to `err`.
RunResult RunGame(const RunOptions& opts, std::ostream& out, std::ostream& err);

// The default data folder: $XDG_DATA_HOME/nighttape, else $HOME/.local/share/nighttape.
std::optional<std::filesystem::path> DefaultDataDir();

}  // namespace runner
