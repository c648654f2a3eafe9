#pragma once
// Parsing one of the runner's command lines with CLI11, the same way for every command.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace runner {

// Parses `args` as the command line of `program` ("nighttape play"). Empty when the command
// should go on; otherwise its exit code: help or a version printed (0), or a usage error
// reported on `err`.
inline std::optional<int> ParseCommandLine(CLI::App& cli, const char* program,
                                           const std::vector<std::string>& args, std::ostream& out,
                                           std::ostream& err) {
    std::vector<const char*> argv = {program};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err) == 0 ? kExitOk : kExitUsage;
    }
    return std::nullopt;
}

}  // namespace runner
