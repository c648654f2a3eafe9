/*
 * Builds the program's command line and carries out its subcommands. Main binds the options to
 * local variables, lets ParseCommandLine deal with help and usage errors, and then hands over to
 * one function per subcommand; for `run` it fills a RunOptions and calls RunGame. Checking
 * content, listing classes and handling preferences each construct an engine Application of their
 * own, without playing a scene. The demo goes back through Main for its two starts, with one data
 * folder between them. Results go to `out`, problems to `err`, and the exit code tells success,
 * failure and usage errors apart.
 */
#include "app/Commands.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "app/CommandLine.h"
#include "app/PlayScript.h"
#include "app/Runner.h"
#include "app/ScreenSize.h"
#include "app/TempFolder.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "game/register.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

// Printed below the options of `run --help`. Nothing ties this text to the command table in
// PlayScript.cpp, so a command added there has to be described here by hand.
const char* const kScriptHelp =
    R"(A .play script has one line per action, `<seconds> <command> <args>`, in time order;
`#` starts a comment, "double quotes" keep spaces. A line runs just before the first frame
whose time reaches it, so expectations see the state the previous frame left.
  tap OBJECT                   touch the object's collider through the main camera
  click UI_OBJECT              send "Click" to the object (the UI toolkit's buttons answer it)
  key-down KEY, key-up KEY     Escape, Menu, E, Alpha1, LeftShift ...
  touch ID begin|move|end X Y  screen pixels, origin bottom left
  axis NAME VALUE              set a named axis ("Horizontal", "Mouse X" ...)
  call OBJECT METHOD [ARG [ARG]]  call a method; ARG is an int, a float, true/false, text,
                               [x,y,z], @Path (an object) or @Path:Component
  walk-to X Y Z                the player (tagged Player) walks there through its
                               FirstPersonController; later lines go on meanwhile, a later
                               walk-to replaces it; fails when it comes no closer for 1 s
  set-pref KEY int|float|string VALUE   (at 0 s: before the first scene starts)
  expect-scene NAME   expect-active OBJECT true|false   expect-pref KEY VALUE
  expect-log TEXT     expect-near OBJECT X Y Z TOLERANCE (world position)
  expect-field OBJECT Component.field VALUE   (fields, read-only properties, enabled)
  expect-playing OBJECT CLIP   expect-stopped OBJECT [CLIP]
  expect-trace EVENT [TEXT]    expect-no-trace EVENT [TEXT]   (since the previous line)
  expect-destroyed OBJECT      expect-screen WxH
  set-active OBJECT true|false     set-enabled OBJECT Component true|false
  accel X Y Z                  shake
  quit
OBJECT is a name or a path ("LenGUE/ENGLEN"). Exit status: 0 all checks held, 1 a check
failed or the content is invalid, 2 a usage error (bad option, bad line, unknown scene).)";

// Returns the usage exit code so that a caller can report and leave in one statement, `return
// Usage(err, ...)`.
int Usage(std::ostream& err, const std::string& msg) {
    err << "nighttape: " << msg << "\n";
    return kExitUsage;
}

// Errors of an Application's log go to stderr as they happen.
void ForwardErrors(engine::Application& app, std::ostream& err) {
    // Assigning the listener replaces one set earlier. It keeps a reference to `err`, which
    // therefore has to live as long as the application may log.
    app.log().listener = [&err](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error) err << "[error] " << e.text << "\n";
    };
}

// Bytewise lower case, for comparing file names without regard to capitals. The lambda takes
// unsigned char because tolower is undefined for most negative values, and the bytes of a
// non-ASCII name are negative where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Play scripts are content too: every line must parse and every scene it expects must exist.
int CheckPlayScripts(const fs::path& dir, const engine::Project& project, std::ostream& err) {
    std::error_code ec;
    // Play scripts are optional, so a missing folder counts as zero errors.
    if (!fs::is_directory(dir, ec)) return 0;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".play") files.push_back(e.path());
    // directory_iterator gives no particular order; sorting keeps the messages in the same order
    // everywhere.
    std::sort(files.begin(), files.end());
    int errors = 0;
    for (auto& f : files) {
        try {
            // Load throws with the syntax errors of the whole file at once, so a script gets
            // either those messages or the checks below, which need parsed lines. The catch sits
            // inside the loop, so the remaining scripts are still checked after a bad one.
            PlayScript s = PlayScript::Load(f);
            // CheckClassNames asks the global class registry, so the Application with
            // game::Register has to be constructed before this function is called, as CheckContent
            // does.
            for (auto& m : CheckClassNames(s)) {
                err << "error: " << m << "\n";
                ++errors;
            }
            for (auto& l : s.lines)
                if (l.op == PlayOp::ExpectScene && !project.FindScene(l.name)) {
                    err << "error: " << s.file << ":" << l.line << ": expect-scene names '"
                        << l.name << "', which is not on the build list\n";
                    ++errors;
                }
            // `after` is looked up beside the script itself: for content/play/b.play with "#
            // after: a.play", the file must be content/play/a.play.
            if (!s.after.empty() && !fs::is_regular_file(f.parent_path() / s.after, ec)) {
                err << "error: " << s.file << ": \"# after:\" names " << s.after
                    << ", which is not in " << dir.string() << "\n";
                ++errors;
            }
            // Looks at pairs of neighbouring words, so a `--scene` in last place has no name to
            // check. The test is i + 1 < size because size - 1 is unsigned and would wrap to a
            // huge number for an empty list.
            for (size_t i = 0; i + 1 < s.extraArgs.size(); ++i)
                if (s.extraArgs[i] == "--scene" && !project.FindScene(s.extraArgs[i + 1])) {
                    err << "error: " << s.file << ": \"# args:\" starts in '" << s.extraArgs[i + 1]
                        << "', which is not on the build list\n";
                    ++errors;
                }
        } catch (const PlayScriptError& e) {
            for (auto& m : e.messages()) err << "error: " << m << "\n";
            // Each message counts as one error: a script with three bad lines adds three to the
            // total.
            errors += static_cast<int>(e.messages().size());
        }
    }
    return errors;
}

// What would keep the scene's nav mesh from being built when it loads, from the sources on
// objects that start active (the ones a load builds from).
std::string NavMeshProblem(const engine::BuiltScene& scene) {
    std::vector<engine::NavMeshSource*> sources;
    for (auto& obj : scene.objects) {
        bool active = true;
        // Climbs from the object towards the root and stops at the first inactive one, since an
        // inactive ancestor switches off everything below it. An active child of an inactive
        // parent therefore adds no source.
        for (const engine::Transform* t = &obj->transform(); t && active; t = t->parent())
            active = t->gameObject().activeSelf();
        if (!active) continue;
        for (auto* s : obj->GetComponents<engine::NavMeshSource>()) sources.push_back(s);
    }
    // Without an active source there is no mesh to build, which is not a problem. The caller reads
    // an empty text as fine.
    if (sources.empty()) return {};
    return engine::NavWorld::CheckSources(
        sources, engine::NavBuildSettings::FromSceneSettings(scene.settings));
}

}  // namespace

// The checks go on after a bad scene or script, so one call reports them all; just a missing
// folder or a project that cannot be loaded ends it early. Warnings do not count as errors. With 3
// scenes listed, one of which fails to build, one script with two bad lines and nothing logged,
// the summary says "3 scenes, 3 errors" and the result is kExitFailed.
int CheckContent(const fs::path& content, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(content, ec))
        return Usage(
            err, "no content folder at '" + content.string() + "' (give one with --content DIR)");
    // Our own scratch data folder: it goes away even when the content cannot be loaded.
    TempFolder scratch("nighttape-check");
    // Declared after the scratch folder and so destroyed before it: the application is gone by the
    // time its data folder is removed.
    std::unique_ptr<engine::Application> app;
    try {
        // Constructing the Application reads project.json and assets.json.
        app = std::make_unique<engine::Application>(engine::Application::Options{
            content, scratch.path(), 1.0 / 60.0, 0, false, {&game::Register}});
    } catch (const engine::SceneError& e) {
        err << "error: " << e.what() << "\n";
        // No scene has been looked at yet, so both numbers are fixed: the one error is the
        // exception just reported.
        out << "check: 0 scenes, 1 errors\n";
        return kExitFailed;
    }
    // Counts the errors that the engine logs instead of throwing. They are added to the total at
    // the end; other log types are dropped.
    size_t logErrors = 0;
    app->log().listener = [&err, &logErrors](const engine::LogEntry& e) {
        if (e.type != engine::LogType::Error) return;
        err << "error: " << e.text << "\n";
        ++logErrors;
    };
    const engine::Project& project = app->Get<engine::Project>();
    int scenes = 0, errors = 0;
    std::set<std::string> listed;
    for (auto& b : project.buildList) {
        ++scenes;
        // Stored in one spelling, so that the later lookup ignores capitals and needless path
        // parts: "scenes/./Room.json" becomes "scenes/room.json".
        listed.insert(Lower(fs::path(b.file).lexically_normal().generic_string()));
        try {
            // Built and resolved, never woken: nothing of the game runs.
            auto built = engine::BuildScene(content / b.file, b.name,
                                            app->Get<engine::AssetDatabase>(), project);
            // NavMeshProblem returns its reason as text instead of throwing, so this branch has to
            // count the error itself.
            if (auto problem = NavMeshProblem(*built); !problem.empty()) {
                err << "error: " << (content / b.file).string()
                    << ": the nav mesh cannot be built: " << problem << "\n";
                ++errors;
            }
        } catch (const engine::SceneError& e) {
            // Caught per scene: a broken one adds one error, and the next on the build list is
            // still built.
            err << "error: " << e.what() << "\n";
            ++errors;
        }
    }
    std::vector<fs::path> sceneFiles;
    // If the scenes folder is missing, the iterator starts at its end and the loop does not run.
    // Subfolders are not searched.
    for (auto& e : fs::directory_iterator(content / "scenes", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") sceneFiles.push_back(e.path());
    std::sort(sceneFiles.begin(), sceneFiles.end());
    for (auto& f : sceneFiles) {
        // Made relative to the content folder to match the form used in the build list:
        // content/scenes/Room.json gives scenes/Room.json. The capitals are kept for the message
        // and lowered just for the lookup.
        std::string rel = f.lexically_relative(content).generic_string();
        if (!listed.count(Lower(rel)))
            err << "warning: " << (content / rel).string()
                << " is not on the build list of project.json, so it can never be loaded\n";
    }
    errors += CheckPlayScripts(content / "play", project, err);
    // Added last, so that errors logged during the scene builds and the script checks are
    // included.
    errors += static_cast<int>(logErrors);
    out << "check: " << scenes << " scenes, " << errors << " errors\n";
    return errors ? kExitFailed : kExitOk;
}

// Opens the store in `dataDir` through an Application and runs one action on it; `key` matters to
// Get alone. The result is kExitFailed when the key is absent, when clearing does not work, or
// when the log holds an error at the end, even if the action has already printed its output.
int PrefsCommand(const fs::path& dataDir, PrefsAction action, const std::string& key,
                 std::ostream& out, std::ostream& err) {
    // An Application without content gives the store its log, so a bad file is reported here.
    engine::Application app(engine::Application::Options{{}, dataDir});
    ForwardErrors(app, err);
    engine::PrefStore& store = app.Get<engine::PrefStore>();
    int status = kExitOk;
    switch (action) {
        case PrefsAction::List:
            for (auto& k : store.Keys()) out << k << " = " << store.Describe(k) << "\n";
            break;
        case PrefsAction::Get:
            // The type is asked first, so that an absent key is told apart from a stored 0 or
            // empty text and each value is printed in the way its type needs.
            switch (store.TypeOf(key)) {
                case engine::PrefType::None:
                    err << "nighttape: no pref \"" << key << "\" in " << store.file().string()
                        << "\n";
                    status = kExitFailed;
                    break;
                case engine::PrefType::Int:
                    out << store.GetInt(key) << "\n";
                    break;
                case engine::PrefType::Float:
                    // Prints Describe's text from the seventh character on, dropping a prefix of
                    // six. This ties the line to the wording of Describe: a prefix of another
                    // length there would garble the value here.
                    out << store.Describe(key).substr(6) << "\n";
                    break;
                case engine::PrefType::String:
                    out << store.GetString(key) << "\n";
                    break;
            }
            break;
        case PrefsAction::Clear: {
            // Checked before DeleteAll, so a store without write access is left as it is and its
            // problem is reported.
            if (store.access() != engine::PrefAccess::ReadWrite) {
                err << "nighttape: cannot clear the preferences: " << store.file().string() << " "
                    << store.problem() << "\n";
                return kExitFailed;
            }
            // Counted before DeleteAll, as afterwards there would be no keys left to count for the
            // message.
            size_t n = store.Keys().size();
            store.DeleteAll();
            // A failed save returns at once, so "cleared N prefs" appears just when the emptied
            // store was saved.
            if (!store.Save()) {
                err << "nighttape: cannot clear the preferences: " << store.lastSaveError() << "\n";
                return kExitFailed;
            }
            out << "cleared " << n << " prefs\n";
            break;
        }
    }
    // A store that was moved aside or cannot be written is worth a failing status.
    if (app.log().ErrorCount() > 0) status = kExitFailed;
    return status;
}

namespace {

// A default value as a designer writes it in a scene.
nlohmann::json DefaultJson(const engine::Value& v) {
    // std::visit picks the overload for the type the value holds. A type added to the variant
    // needs its own overload, or it may convert silently to one of these. For the float 0.1f, fmt
    // writes "0.1" and stod reads the double 0.1, where a plain conversion would give
    // 0.10000000149011612.
    struct V {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(int i) const { return i; }
        // The shortest text that reads back as the same float, not the double next to it.
        nlohmann::json operator()(float f) const { return std::stod(fmt::format("{}", f)); }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(engine::Vec3 p) const { return {p.x, p.y, p.z}; }
        nlohmann::json operator()(engine::Object* o) const {
            return o ? nlohmann::json(o->name) : nlohmann::json(nullptr);
        }
    };
    return std::visit(V{}, v.v);
}

// defaults[i] belongs to info->fields[i], and both output forms index the two together. `info`
// comes from the registry and is not owned here.
struct ClassEntry {
    const engine::ClassInfo* info;
    std::vector<std::optional<nlohmann::json>> defaults;  // per field; nullopt: not known
};

}  // namespace

// Collects the component classes with their defaults, sorts them, and then prints the same list in
// one of two forms. Events are stored among a class's fields and are known by their type name
// alone, so both forms separate them from the real fields.
int ListClasses(bool json, std::ostream& out, std::ostream& err) {
    // The game's classes register with a run of it; no content is read.
    std::unique_ptr<engine::Application> app;
    try {
        app = std::make_unique<engine::Application>(
            engine::Application::Options{{}, {}, 1.0 / 60.0, 0, false, {&game::Register}});
    } catch (const std::exception& e) {
        err << "nighttape: " << e.what() << "\n";
        return kExitFailed;
    }
    ForwardErrors(*app, err);
    std::vector<ClassEntry> classes;
    for (const engine::ClassInfo* ci : engine::ClassRegistry::Get().All()) {
        if (!ci->isComponent) continue;
        ClassEntry e{ci, {}};
        // A fresh instance, never attached to an object, shows the defaults of its fields.
        std::unique_ptr<engine::Component> fresh(ci->create ? ci->create() : nullptr);
        for (auto& f : ci->fields) {
            // Stays empty for a class without a factory, a field without a getter or an empty
            // value. The entry is pushed all the same, because skipping it would shift the
            // defaults of the later fields.
            std::optional<nlohmann::json> d;
            if (fresh && f.get) {
                engine::Value v = f.get(fresh.get());
                if (!v.empty()) d = DefaultJson(v);
            }
            e.defaults.push_back(std::move(d));
        }
        classes.push_back(std::move(e));
    }
    // Sorted by name, so that the output does not depend on the order in which classes register.
    std::sort(classes.begin(), classes.end(),
              [](const ClassEntry& a, const ClassEntry& b) { return a.info->name < b.info->name; });
    auto isEvent = [](const engine::FieldInfo& f) { return f.typeName == "event list"; };
    auto params = [](const engine::MethodInfo& m) {
        std::string s;
        // The separator goes in front of each name but the first: "a" and "b" give "a, b".
        for (auto& p : m.paramNames) s += (s.empty() ? "" : ", ") + p;
        return s;
    };
    if (json) {
        nlohmann::json all = nlohmann::json::array();
        for (auto& e : classes) {
            const engine::ClassInfo& ci = *e.info;
            // The list of key and value pairs becomes a JSON object. Its four arrays are created
            // empty up front, so a class without methods still has "methods": [] and a reader need
            // not test for a missing key.
            nlohmann::json c = {{"name", ci.name},
                                {"behaviour", ci.isBehaviour},
                                {"fields", nlohmann::json::array()},
                                {"methods", nlohmann::json::array()},
                                {"properties", nlohmann::json::array()},
                                {"events", nlohmann::json::array()}};
            for (size_t i = 0; i < ci.fields.size(); ++i) {
                const engine::FieldInfo& f = ci.fields[i];
                if (isEvent(f)) {
                    c["events"].push_back({{"name", f.name}});
                    continue;
                }
                nlohmann::json fj = {{"name", f.name}, {"type", f.typeName}};
                // The key is left out when the default is not known, which is different from a
                // default of null.
                if (e.defaults[i]) fj["default"] = *e.defaults[i];
                c["fields"].push_back(std::move(fj));
            }
            for (auto& m : ci.methods)
                c["methods"].push_back({{"name", m.name},
                                        {"parameters", m.paramNames},
                                        {"sequence", m.returnsSequence}});
            for (auto& p : ci.properties)
                c["properties"].push_back({{"name", p.name}, {"type", p.typeName}});
            all.push_back(std::move(c));
        }
        out << all.dump(2) << "\n";
        return kExitOk;
    }
    for (auto& e : classes) {
        const engine::ClassInfo& ci = *e.info;
        out << ci.name << (ci.isBehaviour ? "" : " (always enabled)") << "\n";
        // Set by the first field that is not an event, so that a class with nothing but events
        // gets no empty "fields:" heading. Testing ci.fields.empty() would not catch that case.
        bool anyField = false;
        for (size_t i = 0; i < ci.fields.size(); ++i) {
            const engine::FieldInfo& f = ci.fields[i];
            if (isEvent(f)) continue;
            if (!anyField) out << "  fields:\n";
            anyField = true;
            out << "    " << f.name << ": " << f.typeName;
            if (e.defaults[i])
                out << " = " << (e.defaults[i]->is_null() ? "none" : e.defaults[i]->dump());
            out << "\n";
        }
        if (!ci.methods.empty()) out << "  methods:\n";
        for (auto& m : ci.methods)
            out << "    " << m.name << "(" << params(m) << ")"
                << (m.returnsSequence ? "  (a timed sequence)" : "") << "\n";
        if (!ci.properties.empty()) out << "  properties (read-only):\n";
        for (auto& p : ci.properties) out << "    " << p.name << ": " << p.typeName << "\n";
        bool anyEvent = false;
        for (auto& f : ci.fields) {
            if (!isEvent(f)) continue;
            if (!anyEvent) out << "  events:\n";
            anyEvent = true;
            out << "    " << f.name << "\n";
        }
    }
    out << classes.size() << " classes\n";
    return kExitOk;
}

// Plays the two scripts through Main as if they had been typed on the command line. Their order
// matters, because the second start finds the data folder as the first one left it.
int RunDemo(const fs::path& content, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(content, ec))
        return Usage(
            err, "no content folder at '" + content.string() + "' (give one with --content DIR)");
    TempFolder data("nighttape-demo");  // both starts share it; removed at the end
    int status = kExitOk;
    const std::pair<const char*, const char*> runs[] = {
        {"first start", "demo_first.play"},
        {"second start, same data folder", "demo_second.play"},
    };
    for (auto& [title, file] : runs) {
        fs::path script = content / "play" / file;
        out << "== " << title << ": " << script.string() << " ==\n";
        // Passing --data keeps the demo away from the preferences in the user's default data
        // folder.
        std::vector<std::string> args = {
            "run",      "--content",     content.string(), "--data", data.path().string(),
            "--script", script.string(), "--trace"};
        // The script's own "# args:" line counts, as in the e2e wrapper.
        try {
            for (auto& a : PlayScript::Load(script).extraArgs) args.push_back(a);
        } catch (const PlayScriptError&) {
            // The run reports it with line numbers.
        }
        int code = Main(args, out, err);
        // The exit codes grow with severity (0, 1, 2), so the larger one is the worse: a first
        // start with 1 and a second with 0 give 1, and the failure is not hidden.
        status = std::max(status, code);
        // After a usage error, such as a script that cannot be read, the second start would lack
        // what the first should have stored, so it is not tried.
        if (code == kExitUsage) break;
    }
    return status;
}

// The options write into the locals below, which keep their initial values when an option is not
// given. `content` and `data` are bound by several subcommands, which works because one subcommand
// runs per call. RunDemo calls Main again from inside Main, so the state of a call has to stay in
// locals.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Night Tape, headless: plays the game from scripted input and checks its content.",
                 "nighttape"};
    // Exactly one subcommand is required, which lets the dispatch below treat whatever is left at
    // its end as `run`.
    cli.require_subcommand(1);

    RunOptions run;
    std::string content = "content", data, script, traceJson, screen;
    double seconds = 0;
    bool trace = false;

    auto* runCmd =
        cli.add_subcommand("run", "Run the game with fixed frames, optionally from a .play script");
    runCmd->add_option("--content", content, "Content folder (default: ./content)")
        ->type_name("DIR");
    auto* runDataOpt =
        runCmd
            ->add_option("--data", data,
                         "Data folder holding prefs.sqlite (default: $XDG_DATA_HOME/nighttape)")
            ->type_name("DIR");
    runCmd->add_option("--scene", run.scene, "First scene (default: the first of the build list)")
        ->type_name("NAME");
    runCmd->add_option("--script", script, "A .play script of timed input and expectations")
        ->type_name("FILE");
    auto* secondsOpt = runCmd
                           ->add_option("--seconds", seconds,
                                        "Stop after N seconds (default without a script: 10)")
                           ->check(CLI::PositiveNumber)
                           ->type_name("N");
    runCmd->add_option("--fps", run.fps, "Frames per second of the fixed frame time (default 60)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    auto* screenOpt =
        runCmd
            ->add_option("--screen", screen,
                         "The device's screen size in pixels (default: the project's)")
            ->type_name("WxH");
    runCmd->add_option("--seed", run.seed, "Seed of the game's random numbers (default 0)")
        ->type_name("N");
    auto* traceFlag = runCmd->add_flag("--trace", trace, "Print the readable timeline to stdout");
    auto* jsonOpt =
        runCmd->add_option("--trace-json", traceJson, "Write the timeline as JSON lines to FILE")
            ->type_name("FILE");
    // Both options set run.trace, so the parser refuses them together and dispatch need not choose
    // between them.
    traceFlag->excludes(jsonOpt);
    runCmd->add_flag("--log", run.echoLog, "Print every log line to stderr, not only errors");
    runCmd->footer(kScriptHelp);

    auto* checkCmd = cli.add_subcommand("check", "Validate a content folder without running it");
    checkCmd->add_option("--content", content, "Content folder (default: ./content)")
        ->type_name("DIR");

    auto* prefsCmd = cli.add_subcommand("prefs", "Show or clear the stored preferences");
    auto* prefsDataOpt =
        prefsCmd
            ->add_option("--data", data,
                         "Data folder holding prefs.sqlite (default: $XDG_DATA_HOME/nighttape)")
            ->type_name("DIR");
    prefsCmd->require_subcommand(1);
    // Lets `prefs get KEY --data DIR` reach the --data option that belongs to `prefs`. It has to
    // come before list, get and clear are added, because a CLI11 subcommand copies this setting
    // from its parent when it is created.
    prefsCmd->fallthrough();
    prefsCmd->add_subcommand("list", "Print every key with its type and value");
    std::string key;
    auto* getCmd = prefsCmd->add_subcommand("get", "Print the value of KEY (exit 1 when absent)");
    getCmd->add_option("KEY", key, "Preference key")->required();
    auto* clearCmd = prefsCmd->add_subcommand("clear", "Delete every key and save");

    auto* demoCmd = cli.add_subcommand(
        "demo", "The shipped playthrough, traced, on a fresh temporary data folder");
    demoCmd->add_option("--content", content, "Content folder (default: ./content)")
        ->type_name("DIR");

    bool classesJson = false;
    auto* classesCmd = cli.add_subcommand(
        "classes", "Every component class: fields (type, default), methods, properties and events");
    classesCmd->add_flag("--json", classesJson, "Print JSON instead of text");

    // Handled ahead of the parser, which would just report the missing subcommand. A bare call
    // shows the whole help, on `err` because it still counts as a usage error.
    if (args.empty()) {
        err << cli.help();
        return kExitUsage;
    }
    if (auto code = ParseCommandLine(cli, "nighttape", args, out, err)) return *code;

    // Called just by the commands that need a data folder, so check and classes work without HOME
    // or XDG_DATA_HOME.
    auto dataDir = [&]() -> std::optional<fs::path> {
        if (!data.empty()) return fs::path(data);
        return DefaultDataDir();
    };

    // `--data ""` is a mistake (an unset variable in a script), never the default folder.
    if ((runDataOpt->count() || prefsDataOpt->count()) && data.empty())
        return Usage(err, "--data needs a folder, got an empty name");

    auto dispatch = [&]() -> int {
        if (*checkCmd) return CheckContent(content, out, err);
        if (*demoCmd) return RunDemo(content, out, err);
        if (*classesCmd) return ListClasses(classesJson, out, err);
        if (*prefsCmd) {
            auto dir = dataDir();
            if (!dir)
                return Usage(err, "no data folder: set HOME or XDG_DATA_HOME, or give --data DIR");
            PrefsAction action = PrefsAction::List;
            // A CLI11 subcommand converts to true when it was given. `list` needs no test, since
            // one of the three is required and List is the starting value.
            if (*getCmd) action = PrefsAction::Get;
            if (*clearCmd) action = PrefsAction::Clear;
            return PrefsCommand(*dir, action, key, out, err);
        }
        // run
        auto dir = dataDir();
        if (!dir)
            return Usage(err, "no data folder: set HOME or XDG_DATA_HOME, or give --data DIR");
        run.contentDir = content;
        run.dataDir = *dir;
        // The count tells a given value from the initial 0, which would otherwise be passed on as
        // the running time.
        if (secondsOpt->count()) run.seconds = seconds;
        if (screenOpt->count()) {
            run.screen = ParseScreenSize(screen);
            if (!run.screen)
                return Usage(err, "--screen takes WIDTHxHEIGHT in whole pixels, each 1 to " +
                                      std::to_string(kMaxScreenSide) + " (e.g. 1344x756), got '" +
                                      screen + "'");
        }
        if (trace) run.trace = TraceMode::Readable;
        if (!traceJson.empty()) {
            run.trace = TraceMode::Json;
            run.traceJsonFile = traceJson;
        }
        if (!script.empty()) {
            // Has its own catch, because the handler around dispatch would turn a bad script into
            // kExitFailed instead of a usage error.
            try {
                run.script = PlayScript::Load(script);
            } catch (const PlayScriptError& e) {
                err << e.what() << "\n";
                return kExitUsage;
            }
        }
        return RunGame(run, out, err).exitCode;
    };
    try {
        return dispatch();
    } catch (const std::exception& e) {
        // Nothing the game does should get here; say what it was rather than abort.
        err << "nighttape: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace runner
