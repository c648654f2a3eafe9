#pragma once
// A .play script: timed input and expectations, one per line, `<seconds> <command> <args>`.
//
//   # args: --scene MainMenu        (read by the e2e wrapper: extra runner options)
//   # after: demo_first.play        (the e2e wrapper plays that one first, on the same data)
//   0    set-pref CON int 1         # leading set-pref lines at 0 s apply before the first scene
//   6.5  expect-scene MainMenu
//   7    tap NewGame
//   9    expect-pref Level 1
//
// `#` starts a comment (outside double quotes); blank lines are ignored; times never go back.
// A token in double quotes may hold spaces and `#` ("Main Camera"); it has no escapes.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/reflect/Value.h"

namespace runner {

// The latest time a run can reach, in seconds: a script line and --seconds beyond it are refused
// (a run that long would take days of real time to play).
constexpr double kMaxPlaySeconds = 1e6;

enum class PlayOp {
    Tap,           // tap OBJECT
    Click,         // click UI_OBJECT: sends it "Click" (UI buttons answer with their click list)
    KeyDown,       // key-down KEY
    KeyUp,         // key-up KEY
    Touch,         // touch ID begin|move|end X Y
    Axis,          // axis NAME VALUE
    WalkTo,        // walk-to X Y Z: the player walks there, while later lines go on
    Call,          // call OBJECT METHOD [ARG [ARG]]
    ExpectScene,   // expect-scene NAME
    ExpectActive,  // expect-active OBJECT true|false
    ExpectPref,    // expect-pref KEY VALUE
    ExpectLog,     // expect-log TEXT
    ExpectNear,    // expect-near OBJECT X Y Z TOLERANCE
    SetPref,       // set-pref KEY int|float|string VALUE
    Quit,          // quit
    // The platform's checks and switches.
    ExpectField,      // expect-field OBJECT Component.field VALUE
    ExpectPlaying,    // expect-playing OBJECT CLIP
    ExpectStopped,    // expect-stopped OBJECT [CLIP]
    ExpectTrace,      // expect-trace EVENT [TEXT]
    ExpectNoTrace,    // expect-no-trace EVENT [TEXT]
    ExpectDestroyed,  // expect-destroyed OBJECT
    SetActive,        // set-active OBJECT true|false
    SetEnabled,       // set-enabled OBJECT Component true|false
    ExpectScreen,     // expect-screen WxH
    Accel,            // accel X Y Z
    Shake,            // shake
};

// A call argument or an expected value as written: a literal, or a reference to an object
// (`@Path`) or to a component of one (`@Path:Type`), found when the line runs.
struct ScriptArg {
    engine::Value value;  // the literal; empty for a reference
    bool isRef = false;
    std::string refPath;  // object name or path
    std::string refType;  // component class; empty: the object itself
    std::string written;  // the token as written, for messages
    bool quoted = false;
};

enum class PrefKind { Int, Float, String };

struct PlayLine {
    int line = 0;     // 1-based line number in the file
    double time = 0;  // real seconds since the run started
    PlayOp op = PlayOp::Quit;
    std::string text;  // the command as written, for messages and the trace

    // Operands; which ones are used depends on `op`.
    std::string name;    // object, scene, axis, pref key, log text
    std::string method;  // call
    std::string value;   // expect-pref / set-pref value as written
    engine::KeyCode key = engine::KeyCode::None;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int touchId = 0;
    engine::Vec2 point;
    engine::Vec3 target;  // walk-to, expect-near
    float number = 0;     // axis value, expect-near tolerance
    bool flag = false;    // expect-active
    PrefKind prefKind = PrefKind::Int;
    engine::Value arg;            // call argument (empty when none)
    std::vector<ScriptArg> args;  // call arguments, expect-field's value (one)
    std::string component;        // expect-field, set-enabled: the class name
    std::string field;            // expect-field
    int width = 0, height = 0;    // expect-screen

    // Lines that can fail at run time: expectations, and input that needs its target.
    bool isCheck() const;
};

// Every bad line of a script, each as "FILE:LINE: message".
class PlayScriptError : public std::runtime_error {
  public:
    explicit PlayScriptError(std::vector<std::string> messages);
    const std::vector<std::string>& messages() const { return messages_; }

  private:
    std::vector<std::string> messages_;
};

struct PlayScript {
    std::string file;  // as shown in messages
    std::vector<PlayLine> lines;
    // The options of a leading "# args: ..." line (for the e2e wrapper), split on spaces.
    std::vector<std::string> extraArgs;
    // The script of a leading "# after: FILE.play" line, which must run first on the same data.
    std::string after;

    double lastTime() const { return lines.empty() ? 0 : lines.back().time; }
    int checkCount() const;

    // Throws PlayScriptError listing every bad line.
    static PlayScript Parse(std::string_view text, const std::string& file);
    // Reads and parses a file; an unreadable file is a PlayScriptError too.
    static PlayScript Load(const std::filesystem::path& path);
};

// A call argument as written: int, float, true/false, else text. Quoted text stays text.
engine::Value ParseArgument(std::string_view token, bool quoted);

// `[x,y,z]` (spaces allowed inside the brackets); nullopt when malformed.
std::optional<engine::Vec3> ParseVector(std::string_view token);

// Reads one argument: a vector, a reference (`@Path`, `@Path:Type`) or a literal as
// ParseArgument reads it. Returns an error text, empty when fine.
std::string ReadScriptArg(std::string_view token, bool quoted, ScriptArg& out);

// Lines naming a component class, field or property that no registered class has, each as
// "FILE:LINE: message". Run once the classes are registered.
std::vector<std::string> CheckClassNames(const PlayScript& script);

// Numbers compared by expect-field agree within this, absolutely or relative to the expected
// value, whichever is larger.
constexpr double kFieldTolerance = 1e-4;

}  // namespace runner
