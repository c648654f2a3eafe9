/*
 * Turns the text of a play script into a list of typed lines. Load reads the file and hands it to
 * Parse, which goes line by line: Tokenize cuts a line into words, the command table checks the
 * command's name and number of arguments, and ReadOperands fills in the operands. Errors are
 * gathered with file and line number and thrown together as one PlayScriptError, so a script is
 * returned whole or not at all. CheckClassNames is a separate step, because it needs the class
 * registry to be filled.
 */
#include "app/PlayScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/reflect/Registry.h"

namespace runner {

namespace {

// `quoted` is kept beside the text because quotes change the meaning: a quoted 5 is text and not a
// number, and a quoted word is refused as a time or a command.
struct Token {
    std::string text;
    bool quoted = false;
};

// Newline is absent because Parse has already split the text there. '\r' is included so that
// Windows line ends leave no stray character on the last word.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Splits a line into tokens; `#` outside quotes ends it. Returns an error text, empty when fine.
std::string Tokenize(std::string_view line, std::vector<Token>& out) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            // The text between the quotes is taken as it stands. There is no escape, so quoted
            // text cannot itself hold a double quote. An empty pair of quotes gives an empty
            // token, which still counts as an argument.
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return "unterminated quote";
            t.text = std::string(line.substr(i + 1, close - i - 1));
            t.quoted = true;
            i = close + 1;
            // Without this test, "a"b would fall apart into two tokens and shift the arguments
            // behind it. A comment may follow the quote directly.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#')
                return "text right after a closing quote";
        } else if (size_t close = line.find(']', i + 1);
                   c == '[' && close != std::string_view::npos &&
                   (close + 1 == line.size() || IsSpace(line[close + 1]) ||
                    line[close + 1] == '#') &&
                   line.substr(i, close - i).find_first_of("#\"") == std::string_view::npos) {
            // A vector keeps its spaces: [1, 2, 3]. Anything else in brackets is a plain word
            // (a log text's "[error]"), and a vector argument rejects it.
            t.text = std::string(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            // A plain word ends at white space or at `#`, so `tap Door#2` names just Door; a name
            // that holds `#` has to be quoted.
            size_t end = i;
            while (end < line.size() && !IsSpace(line[end]) && line[end] != '#' && line[end] != '"')
                ++end;
            if (end < line.size() && line[end] == '"') return "a quote inside a word";
            t.text = std::string(line.substr(i, end - i));
            i = end;
        }
        out.push_back(std::move(t));
    }
    return {};
}

// Succeeds just when from_chars uses up the whole text: "1.5s" stops at the s and gives nothing.
// The decimal sign is a point in every locale, and a leading plus is refused. from_chars does read
// "inf" and "nan", which the isfinite test then turns away.
std::optional<double> ToDouble(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A number that also fits a float (what the engine keeps).
std::optional<float> ToFloat(std::string_view s) {
    auto v = ToDouble(s);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

// Takes decimal digits with an optional minus and nothing else. "1.0" fails, and so does a number
// that does not fit an int, such as 3000000000 with 32 bits.
std::optional<int> ToInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// One row per command. Parse checks the number of arguments against it before ReadOperands runs,
// and that is what allows ReadOperands to index `args` without testing the size.
struct CommandInfo {
    const char* name;
    PlayOp op;
    int minArgs, maxArgs;  // maxArgs -1: the rest of the line
    const char* usage;
};

// A new command needs a row here, a case in ReadOperands and a decision in PlayLine::isCheck. The
// counts must agree with the indexes used there: expect-near takes 5 arguments, and its case reads
// args[0] to args[4].
const CommandInfo kCommands[] = {
    {"tap", PlayOp::Tap, 1, 1, "tap OBJECT"},
    {"click", PlayOp::Click, 1, 1, "click UI_OBJECT"},
    {"key-down", PlayOp::KeyDown, 1, 1, "key-down KEY"},
    {"key-up", PlayOp::KeyUp, 1, 1, "key-up KEY"},
    {"touch", PlayOp::Touch, 4, 4, "touch ID begin|move|end X Y"},
    {"axis", PlayOp::Axis, 2, 2, "axis NAME VALUE"},
    {"walk-to", PlayOp::WalkTo, 3, 3, "walk-to X Y Z"},
    {"call", PlayOp::Call, 2, 4, "call OBJECT METHOD [ARG [ARG]]"},
    {"expect-scene", PlayOp::ExpectScene, 1, 1, "expect-scene NAME"},
    {"expect-active", PlayOp::ExpectActive, 2, 2, "expect-active OBJECT true|false"},
    {"expect-pref", PlayOp::ExpectPref, 2, 2, "expect-pref KEY VALUE"},
    {"expect-log", PlayOp::ExpectLog, 1, -1, "expect-log TEXT"},
    {"expect-near", PlayOp::ExpectNear, 5, 5, "expect-near OBJECT X Y Z TOLERANCE"},
    {"set-pref", PlayOp::SetPref, 3, 3, "set-pref KEY int|float|string VALUE"},
    {"quit", PlayOp::Quit, 0, 0, "quit"},
    {"expect-field", PlayOp::ExpectField, 3, 3, "expect-field OBJECT Component.field VALUE"},
    {"expect-playing", PlayOp::ExpectPlaying, 2, 2, "expect-playing OBJECT CLIP"},
    {"expect-stopped", PlayOp::ExpectStopped, 1, 2, "expect-stopped OBJECT [CLIP]"},
    {"expect-trace", PlayOp::ExpectTrace, 1, 2, "expect-trace EVENT [TEXT]"},
    {"expect-no-trace", PlayOp::ExpectNoTrace, 1, 2, "expect-no-trace EVENT [TEXT]"},
    {"expect-destroyed", PlayOp::ExpectDestroyed, 1, 1, "expect-destroyed OBJECT"},
    {"set-active", PlayOp::SetActive, 2, 2, "set-active OBJECT true|false"},
    {"set-enabled", PlayOp::SetEnabled, 3, 3, "set-enabled OBJECT Component true|false"},
    {"expect-screen", PlayOp::ExpectScreen, 1, 1, "expect-screen WxH"},
    {"accel", PlayOp::Accel, 3, 3, "accel X Y Z"},
    {"shake", PlayOp::Shake, 0, 0, "shake"},
};

// The spelling must match exactly, capitals included. The result points into the static table, so
// it stays valid.
const CommandInfo* FindCommand(std::string_view name) {
    for (auto& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Writes a token much as the script had it: Main Door gets its quotes back, and Door stays bare.
// Empty text is shown as a pair of quotes, so that it does not vanish from the line. A vector may
// hold spaces without quotes, hence the first test.
std::string Shown(const Token& t) {
    if (!t.quoted && t.text.starts_with('[')) return t.text;  // a vector
    bool needsQuotes = t.text.empty() || t.text.find_first_of(" \t#") != std::string::npos;
    return needsQuotes ? "\"" + t.text + "\"" : t.text;
}

// Fills the operands of `out` from `args`; returns an error text, empty when fine.
std::string ReadOperands(PlayLine& out, const std::vector<Token>& args) {
    // Reads argument i into `dst` and returns an error text, empty when fine, so a case can end
    // with `return number(...)`. `dst` is left alone on failure. A number such as 1e39, valid as a
    // double but too large for a float, gets its own reason in the message.
    auto number = [&](size_t i, const char* what, float& dst) -> std::string {
        auto v = ToFloat(args[i].text);
        if (!v || args[i].quoted) {
            const char* why =
                ToDouble(args[i].text) && !args[i].quoted ? " (beyond float range)" : "";
            return std::string("bad number \"") + args[i].text + "\" for " + what + why;
        }
        dst = *v;
        return {};
    };
    std::string err;
    // There is no default case, which lets a compiler warn when a PlayOp is added without a case
    // here.
    switch (out.op) {
        case PlayOp::Tap:
        case PlayOp::Click:
        case PlayOp::ExpectScene:
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            return {};
        case PlayOp::KeyDown:
        case PlayOp::KeyUp: {
            // Resolved at load time, so an unknown key is reported with its line number before
            // anything runs.
            auto k = engine::KeyCodeFromName(args[0].text);
            if (!k) return "unknown key name \"" + args[0].text + "\"";
            out.key = *k;
            out.name = args[0].text;
            return {};
        }
        case PlayOp::Touch: {
            auto id = ToInt(args[0].text);
            if (!id || *id < 0)
                return "bad touch id \"" + args[0].text + "\" (a whole number from 0)";
            out.touchId = *id;
            const std::string& ph = args[1].text;
            if (ph == "begin")
                out.phase = engine::TouchPhase::Began;
            else if (ph == "move")
                out.phase = engine::TouchPhase::Moved;
            else if (ph == "end")
                out.phase = engine::TouchPhase::Ended;
            else
                return "touch phase must be begin, move or end, got \"" + ph + "\"";
            // Assigns and tests in one step: the first bad coordinate ends the line, and later
            // ones are not looked at.
            if (!(err = number(2, "x", out.point.x)).empty()) return err;
            return number(3, "y", out.point.y);
        }
        case PlayOp::Axis:
            out.name = args[0].text;
            return number(1, "the axis value", out.number);
        case PlayOp::WalkTo:
            if (!(err = number(0, "x", out.target.x)).empty()) return err;
            if (!(err = number(1, "y", out.target.y)).empty()) return err;
            return number(2, "z", out.target.z);
        case PlayOp::ExpectNear:
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            if (!(err = number(1, "x", out.target.x)).empty()) return err;
            if (!(err = number(2, "y", out.target.y)).empty()) return err;
            if (!(err = number(3, "z", out.target.z)).empty()) return err;
            if (!(err = number(4, "the tolerance", out.number)).empty()) return err;
            if (out.number < 0) return "the tolerance " + args[4].text + " is negative";
            return {};
        case PlayOp::Call:
            out.name = args[0].text;
            out.method = args[1].text;
            if (out.name.empty() || out.method.empty()) return "the name is empty";
            // Arguments start at index 2, behind the object and the method, while messages count
            // from 1: args[2] is reported as "argument 1".
            for (size_t i = 2; i < args.size(); ++i) {
                ScriptArg a;
                if (auto e = ReadScriptArg(args[i].text, args[i].quoted, a); !e.empty())
                    return "argument " + std::to_string(i - 1) + ": " + e;
                out.args.push_back(std::move(a));
            }
            // `arg` repeats the value of the first argument. A reference has no value here, since
            // ReadScriptArg stores just its path and type, so `arg` then keeps its initial state.
            if (!out.args.empty() && !out.args[0].isRef) out.arg = out.args[0].value;
            return {};
        case PlayOp::ExpectField: {
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            const std::string& cf = args[1].text;
            // Splits at the last dot, because a class name may contain dots itself:
            // "Game.Door.open" gives the component "Game.Door" and the field "open". A dot at
            // either end would leave one half empty.
            size_t dot = cf.rfind('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == cf.size() || args[1].quoted)
                return "expected Component.field, got \"" + cf + "\"";
            out.component = cf.substr(0, dot);
            out.field = cf.substr(dot + 1);
            ScriptArg a;
            // Parsed now so that a malformed value shows when the script loads. Both forms are
            // kept: the text in `value` and the typed argument in args[0].
            if (auto e = ReadScriptArg(args[2].text, args[2].quoted, a); !e.empty()) return e;
            out.value = args[2].text;
            out.args.push_back(std::move(a));
            return {};
        }
        case PlayOp::ExpectPlaying:
        case PlayOp::ExpectStopped:
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            // `value` stays empty when expect-stopped names no clip. An empty clip name is refused
            // for that reason: it would look the same as no clip at all.
            if (args.size() == 2) {
                out.value = args[1].text;
                if (out.value.empty()) return "the clip name is empty";
            }
            return {};
        case PlayOp::ExpectTrace:
        case PlayOp::ExpectNoTrace:
            out.name = args[0].text;
            if (out.name.empty()) return "the event kind is empty";
            // Unlike a clip name, an empty TEXT is accepted here and has the same effect on the
            // line as leaving it out.
            if (args.size() == 2) out.value = args[1].text;
            return {};
        case PlayOp::ExpectDestroyed:
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            return {};
        case PlayOp::SetActive:
        case PlayOp::SetEnabled: {
            out.name = args[0].text;
            if (out.name.empty()) return "the name is empty";
            if (out.op == PlayOp::SetEnabled) {
                out.component = args[1].text;
                if (out.component.empty()) return "the component name is empty";
            }
            // The switch is the last word in both commands: args[1] for set-active and args[2] for
            // set-enabled.
            const std::string& f = args.back().text;
            if (f == "true")
                out.flag = true;
            else if (f == "false")
                out.flag = false;
            else
                return "needs true or false, got \"" + f + "\"";
            return {};
        }
        case PlayOp::ExpectScreen: {
            const std::string& wh = args[0].text;
            // `1280x720` splits at the first x into 1280 and 720. A second x lands in the height,
            // where ToInt fails on it.
            size_t x = wh.find('x');
            auto w = x == std::string::npos ? std::nullopt : ToInt(wh.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : ToInt(wh.substr(x + 1));
            if (!w || !h || *w <= 0 || *h <= 0)
                return "expected WIDTHxHEIGHT in whole pixels (e.g. 1280x720), got \"" + wh + "\"";
            out.width = *w;
            out.height = *h;
            return {};
        }
        case PlayOp::Accel:
            if (!(err = number(0, "x", out.target.x)).empty()) return err;
            if (!(err = number(1, "y", out.target.y)).empty()) return err;
            return number(2, "z", out.target.z);
        case PlayOp::Shake:
            return {};
        case PlayOp::ExpectActive:
            out.name = args[0].text;
            if (args[1].text == "true")
                out.flag = true;
            else if (args[1].text == "false")
                out.flag = false;
            else
                return "expect-active needs true or false, got \"" + args[1].text + "\"";
            return {};
        case PlayOp::ExpectPref:
            out.name = args[0].text;
            if (out.name.empty()) return "the preference key is empty";
            out.value = args[1].text;
            return {};
        case PlayOp::ExpectLog: {
            std::string text;
            // The words are joined with single spaces, so a wider gap in the script is lost unless
            // the text is quoted.
            for (size_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i].text;
            if (text.empty()) return "the log text is empty";
            out.name = text;
            return {};
        }
        case PlayOp::SetPref: {
            out.name = args[0].text;
            if (out.name.empty()) return "the preference key is empty";
            const std::string& kind = args[1].text;
            out.value = args[2].text;
            if (kind == "int") {
                out.prefKind = PrefKind::Int;
                if (!ToInt(out.value)) return "bad int \"" + out.value + "\"";
            } else if (kind == "float") {
                out.prefKind = PrefKind::Float;
                // Two tests, to tell nonsense from size: "abc" fails the first, while 1e39 passes
                // it and fails the second. The value stays text in either case, with its type in
                // `prefKind`.
                if (!ToDouble(out.value)) return "bad float \"" + out.value + "\"";
                if (!ToFloat(out.value))
                    return "the float " + out.value + " is beyond float range (about 3.4e38)";
            } else if (kind == "string") {
                out.prefKind = PrefKind::String;
            } else {
                return "set-pref type must be int, float or string, got \"" + kind + "\"";
            }
            return {};
        }
        case PlayOp::Quit:
            return {};
    }
    return {};
}

// Splits at white space and knows no quotes, so a word of an "# args:" line cannot contain a
// space.
std::vector<std::string> SplitWords(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

// Takes in more than the expect- commands: tap, click, walk-to, call, set-active and set-enabled
// count as well, while plain input such as key-down or axis does not. checkCount relies on this
// list. A new op falls under the default and is left out of the count until it is added here.
bool PlayLine::isCheck() const {
    switch (op) {
        case PlayOp::Tap:
        case PlayOp::Click:
        case PlayOp::WalkTo:
        case PlayOp::Call:
        case PlayOp::ExpectScene:
        case PlayOp::ExpectActive:
        case PlayOp::ExpectPref:
        case PlayOp::ExpectLog:
        case PlayOp::ExpectNear:
        case PlayOp::ExpectField:
        case PlayOp::ExpectPlaying:
        case PlayOp::ExpectStopped:
        case PlayOp::ExpectTrace:
        case PlayOp::ExpectNoTrace:
        case PlayOp::ExpectDestroyed:
        case PlayOp::SetActive:
        case PlayOp::SetEnabled:
        case PlayOp::ExpectScreen:
            return true;
        default:
            return false;
    }
}

// The separator goes in front of each line but the first, so the text has no newline added at its
// end and whoever prints it supplies one.
static std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

// Bases are initialised before members, so Join reads the vector before messages_ takes it over.
// what() then gives the messages as one text and messages() gives them singly.
PlayScriptError::PlayScriptError(std::vector<std::string> messages)
    : std::runtime_error(Join(messages)), messages_(std::move(messages)) {}

int PlayScript::checkCount() const {
    int n = 0;
    for (auto& l : lines) n += l.isCheck();
    return n;
}

// The order of the tests decides the type: `1` is an int, `1.0` fails as an int and becomes a
// float, `true` is a bool, and what fits none of them is text. Quotes skip all of this, so a
// quoted true is the text "true". A whole number too large for an int ends up as a float.
engine::Value ParseArgument(std::string_view token, bool quoted) {
    if (quoted) return engine::Value(std::string(token));
    if (token == "true") return engine::Value(true);
    if (token == "false") return engine::Value(false);
    if (auto i = ToInt(token)) return engine::Value(*i);
    if (auto f = ToFloat(token)) return engine::Value(*f);
    return engine::Value(std::string(token));
}

std::optional<engine::Vec3> ParseVector(std::string_view token) {
    // The size is tested first because front() and back() are undefined on an empty text.
    if (token.size() < 2 || token.front() != '[' || token.back() != ']') return std::nullopt;
    std::string_view inner = token.substr(1, token.size() - 2);
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        size_t comma = inner.find(',');
        // A comma must follow the first and second numbers and none the third. `[1,2]` fails at i
        // = 1, where no comma is left, and `[1,2,3,4]` fails at i = 2, where one still is.
        if ((comma == std::string_view::npos) != (i == 2)) return std::nullopt;
        std::string_view part = inner.substr(0, comma);
        // Blanks around a number are cut off because from_chars does not skip them. A part with
        // nothing but blanks, as in `[1, ,3]`, is refused.
        size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        if (a == std::string_view::npos) return std::nullopt;
        auto v = ToDouble(part.substr(a, b - a + 1));
        if (!v) return std::nullopt;
        xyz[i] = static_cast<float>(*v);
        inner = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 1);
    }
    return engine::Vec3{xyz[0], xyz[1], xyz[2]};
}

// Resets `out` first, so a reused ScriptArg carries nothing over. An unquoted token is sorted by
// its first character: `[` must begin a vector and `@` a reference, and neither falls back to text
// when malformed. Everything else goes to ParseArgument. `written` keeps the token as the script
// had it.
std::string ReadScriptArg(std::string_view token, bool quoted, ScriptArg& out) {
    out = ScriptArg{};
    out.written = std::string(token);
    out.quoted = quoted;
    if (!quoted && token.starts_with('[')) {
        auto v = ParseVector(token);
        if (!v) return "bad vector \"" + std::string(token) + "\" (write [x,y,z])";
        out.value = engine::Value(*v);
        return {};
    }
    if (!quoted && token.starts_with('@')) {
        std::string_view ref = token.substr(1);
        // For `@Canvas/Menu:Door` the path is "Canvas/Menu" and the type "Door". Without a colon,
        // substr(0, npos) takes the whole text as the path.
        size_t colon = ref.rfind(':');
        out.isRef = true;
        out.refPath = std::string(ref.substr(0, colon));
        if (colon != std::string_view::npos) out.refType = std::string(ref.substr(colon + 1));
        // `@Door:` is refused because an empty type could not be told from a reference that names
        // none.
        if (out.refPath.empty() || (colon != std::string_view::npos && out.refType.empty()))
            return "bad reference \"" + std::string(token) + "\" (write @Path or @Path:Component)";
        return {};
    }
    std::string text(token);
    // ParseArgument would quietly turn 1e39 into text, as it fits neither an int nor a float. It
    // is caught here while the cause can still be named.
    if (!quoted && !ToInt(text) && ToDouble(text) && !ToFloat(text))
        return text + " is beyond float range";
    out.value = ParseArgument(token, quoted);
    return {};
}

// Checks component, field and property names without needing a scene. The classes must be
// registered before the call, or every component name counts as unknown. The result holds a
// message for each problem and is empty when there is none.
std::vector<std::string> CheckClassNames(const PlayScript& script) {
    std::vector<std::string> errors;
    const engine::ClassRegistry& reg = engine::ClassRegistry::Get();
    for (auto& l : script.lines) {
        auto fail = [&](const std::string& msg) {
            errors.push_back(script.file + ":" + std::to_string(l.line) + ": " + msg);
        };
        // Reports an unknown name itself and returns null, so a caller just skips the checks that
        // need the class.
        auto component = [&](const std::string& name) -> const engine::ClassInfo* {
            const engine::ClassInfo* ci = reg.Find(name);
            if (!ci || !ci->isComponent) {
                // A class in a namespace, or in other capitals, is the likely meaning.
                std::string guess;
                auto lower = [](std::string v) {
                    for (auto& ch : v)
                        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    return v;
                };
                // `Door` suggests Game.Door through the ending; the dot in front keeps it from
                // suggesting BigDoor. `door` suggests Door through the lower case comparison. When
                // several classes fit, the last one is named.
                for (const engine::ClassInfo* other : reg.All())
                    if (other->isComponent &&
                        (other->name.ends_with("." + name) || lower(other->name) == lower(name)))
                        guess = other->name;
                fail("unknown component \"" + name + "\" (" +
                     (guess.empty() ? std::string("see `nighttape classes`")
                                    : "did you mean " + guess + "?") +
                     ")");
                return nullptr;
            }
            return ci;
        };
        if (l.op == PlayOp::ExpectField) {
            const engine::ClassInfo* ci = component(l.component);
            // `enabled` is accepted on a behaviour without being looked up. On any other component
            // it has to be a registered field or property like the rest.
            bool isSwitch = l.field == "enabled" && ci && ci->isBehaviour;
            if (ci && !isSwitch && !ci->FindField(l.field) && !ci->FindProperty(l.field)) {
                std::string known;
                for (auto& f : ci->fields) known += (known.empty() ? "" : ", ") + f.name;
                for (auto& p : ci->properties) known += (known.empty() ? "" : ", ") + p.name;
                fail(l.component + " has no field or property \"" + l.field + "\" (it has " +
                     (known.empty() ? std::string("none") : known) + ")");
            }
        }
        if (l.op == PlayOp::SetEnabled) component(l.component);
        // Runs for every op, since both call and expect-field can carry references in `args`.
        for (auto& a : l.args)
            if (a.isRef && !a.refType.empty()) component(a.refType);
    }
    return errors;
}

PlayScript PlayScript::Parse(std::string_view text, const std::string& file) {
    PlayScript script;
    script.file = file;
    std::vector<std::string> errors;
    // A byte-order mark, as some editors save UTF-8, is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    double prevTime = 0;
    // Lines are numbered from 1, so 0 in prevLine and quitLine means that there has been no such
    // line yet.
    int prevLine = 0;
    int quitLine = 0;
    bool haveArgs = false;
    int lineNo = 0;
    size_t pos = 0;
    // The part after the last newline counts as a line too, even when empty. For "a\nb", of length
    // 3, lines start at 0 and 2; then pos becomes 4 and the loop ends.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto fail = [&](const std::string& msg) {
            errors.push_back(file + ":" + std::to_string(lineNo) + ": " + msg);
        };

        size_t first = raw.find_first_not_of(" \t\r");
        // Tokenize drops directives as comments, so they are looked for in the raw line first. The
        // first "# args:" line counts, and later ones are ordinary comments.
        if (!haveArgs && first != std::string_view::npos &&
            raw.substr(first).starts_with("# args:")) {
            script.extraArgs = SplitWords(raw.substr(first + 7));
            haveArgs = true;
        }
        // A bad "# after:" line leaves `after` empty, so a later one is still read. Once a name is
        // stored, further ones are ordinary comments.
        if (script.after.empty() && first != std::string_view::npos &&
            raw.substr(first).starts_with("# after:")) {
            auto words = SplitWords(raw.substr(first + 8));
            if (words.size() == 1)
                script.after = words[0];
            else
                fail("\"# after:\" names one script, got " + std::to_string(words.size()));
        }
        std::vector<Token> tokens;
        // A failure ends the work on this line alone, and the loop carries on with the next, so
        // one load reports the problems of the whole script.
        if (auto err = Tokenize(raw, tokens); !err.empty()) {
            fail(err);
            continue;
        }
        if (tokens.empty()) continue;
        if (tokens.size() < 2) {
            fail("a line needs a time and a command (`<seconds> <command> <args>`)");
            continue;
        }
        PlayLine pl;
        pl.line = lineNo;
        auto t = ToDouble(tokens[0].text);
        if (!t || tokens[0].quoted) {
            fail("bad time \"" + tokens[0].text + "\" (seconds, e.g. 1.5)");
            continue;
        }
        if (*t < 0) {
            fail("time " + tokens[0].text + " is negative");
            continue;
        }
        if (*t > kMaxPlaySeconds) {
            fail("time " + tokens[0].text + " is beyond the longest run, " +
                 std::to_string(static_cast<long long>(kMaxPlaySeconds)) + " s");
            continue;
        }
        pl.time = *t;
        // Blank lines and comments never get this far, so they may still follow quit.
        if (quitLine) {
            fail("nothing may follow quit (line " + std::to_string(quitLine) + ")");
            continue;
        }
        // Equal times are allowed. A line that steps back is still checked for other errors, but
        // its time does not become the new reference: for the times 5, 3, 6 just the 3 is
        // reported.
        bool backwards = prevLine && pl.time < prevTime;
        if (backwards) {
            fail("time " + tokens[0].text + " is before the time of line " +
                 std::to_string(prevLine) + " (lines must be in time order)");
        } else {
            prevTime = pl.time;
            prevLine = lineNo;
        }
        const CommandInfo* info = FindCommand(tokens[1].text);
        if (!info || tokens[1].quoted) {
            fail("unknown command \"" + tokens[1].text + "\"");
            continue;
        }
        pl.op = info->op;
        std::vector<Token> args(tokens.begin() + 2, tokens.end());
        int n = static_cast<int>(args.size());
        if (n < info->minArgs || (info->maxArgs >= 0 && n > info->maxArgs)) {
            fail(std::string("wrong number of arguments for ") + info->name + ": expected `" +
                 info->usage + "`, got " + std::to_string(n));
            continue;
        }
        if (auto err = ReadOperands(pl, args); !err.empty()) {
            fail(std::string(info->name) + ": " + err);
            continue;
        }
        // Rebuilt from the tokens, so the text has single spaces between words, no time and no
        // comment.
        pl.text = info->name;
        for (auto& a : args) pl.text += " " + Shown(a);
        if (pl.op == PlayOp::Quit) quitLine = lineNo;
        // Leaving out a line that steps back keeps `lines` in time order throughout; its message
        // is already in `errors`.
        if (!backwards) script.lines.push_back(std::move(pl));
    }
    if (!errors.empty()) throw PlayScriptError(std::move(errors));
    return script;
}

PlayScript PlayScript::Load(const std::filesystem::path& path) {
    std::error_code ec;
    // On some platforms a folder opens as a stream without an error and then yields no text, which
    // would pass for an empty script.
    if (std::filesystem::is_directory(path, ec))
        throw PlayScriptError({path.string() + ": is a folder, not a script"});
    // Binary mode leaves the bytes as they are in the file; a '\r' before the newline is dealt
    // with as white space later.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PlayScriptError({path.string() + ": cannot be read"});
    std::stringstream ss;
    // An empty file inserts nothing and sets the fail bit of `ss`. str() still returns an empty
    // text, and Parse makes an empty script of it.
    ss << in.rdbuf();
    return Parse(ss.str(), path.string());
}

}  // namespace runner
