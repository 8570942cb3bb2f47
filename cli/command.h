// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/file_io.h"

#include <functional>
#include <string>
#include <vector>

namespace lumeva::cli {

// Exit codes of the tool.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILURE_MESSAGE = 1;  // the German message went to stderr
inline constexpr int EXIT_USAGE = 2;

// A usage error: wrong or missing arguments.
struct UsageError {
    std::string message;
};

struct Command {
    std::string name;
    std::string summary;  // one line for the tool's help
    std::string usage;    // the command's --help text
    // Runs with the arguments after the command name. Raises UsageError or
    // LumevaError; returns the exit code otherwise.
    std::function<int(const std::vector<std::string>&)> run;
};

// Arguments of one command: positional ones and "-o FILE"/"--reader NAME" style options.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    const std::string* option(const std::string& name) const;
    bool flag(const std::string& name) const;
};
// Parses args; value_options are the options that take a value, flag_options
// those that take none ("--force"). Unknown options raise UsageError.
ParsedArgs parse_args(const std::vector<std::string>& args, const std::vector<std::string>& value_options,
                      const std::vector<std::string>& flag_options = {});

// Writes bytes to a file (atomically) or to stdout for "-"; a failure raises LumevaError.
void write_output(const std::string& path, const std::string& bytes);
// The same for content made in pieces.
void write_output(const std::string& path, const ContentPieces& pieces);

std::vector<Command> layout_commands();
std::vector<Command> tag_commands();
std::vector<Command> series_commands();
std::vector<Command> check_commands();
std::vector<Command> register_commands();

}  // namespace lumeva::cli
