#pragma once
// The nighttape command line: run, check, prefs, demo, classes.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace runner {

// `args` without the program name. Returns the exit status (see Runner.h).
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Validates a content folder: project, assets, every scene of the build list, the play scripts.
int CheckContent(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

enum class PrefsAction { List, Get, Clear };
int PrefsCommand(const std::filesystem::path& dataDir, PrefsAction action, const std::string& key,
                 std::ostream& out, std::ostream& err);

// Every registered component class with its fields (type, default), the methods a scene may bind,
// its read-only properties and its events; readable text, or JSON with `json`.
int ListClasses(bool json, std::ostream& out, std::ostream& err);

// The shipped playthrough: a first start and a second start on one fresh data folder.
int RunDemo(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

}  // namespace runner
