// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

#include "cli/standard_output.h"
#include "model/file_io.h"
#include "model/translate.h"

#include <algorithm>
#include <optional>

namespace lumeva::cli {

const std::string* ParsedArgs::option(const std::string& name) const
{
    // The first match wins when an option is given twice. The pointer leads into options, so it
    // lasts only as long as this object and its list stay unchanged.
    for (const auto& [key, value] : options) {
        if (key == name) return &value;
    }
    return nullptr;
}

bool ParsedArgs::flag(const std::string& name) const
{
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

ParsedArgs parse_args(const std::vector<std::string>& args, const std::vector<std::string>& value_options,
                      const std::vector<std::string>& flag_options)
{
    ParsedArgs parsed;
    bool only_positional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is an argument, not an option, as it stands for a standard stream. An empty
        // string is tested before a[0] is read.
        if (only_positional || a == "-" || a.empty() || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            only_positional = true;
            continue;
        }
        // Flags match as a whole word, so "--force=1" is not taken as the flag.
        if (std::find(flag_options.begin(), flag_options.end(), a) != flag_options.end()) {
            parsed.flags.push_back(a);
            continue;
        }
        std::string name = a;
        std::optional<std::string> value;
        // Only long options split, at the first "=": "--data=a=b.csv" gives the value "a=b.csv".
        // "--data=" gives an empty value, which still counts as given.
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        bool known = false;
        for (const auto& v : value_options) known = known || v == name;
        if (!known) throw UsageError{fill_text(tr_text("Command", "Unbekannte Option: %1"), {a})};
        if (!value) {
            // The next argument is taken whatever it looks like, which is what lets "-o -" work.
            if (i + 1 >= args.size()) throw UsageError{fill_text(tr_text("Command", "Die Option %1 braucht einen Wert"), {name})};
            value = args[++i];
        }
        parsed.options.emplace_back(name, *value);
    }
    return parsed;
}

void write_output(const std::string& path, const std::string& bytes)
{
    if (path == "-") {
        write_stdout(bytes);
        return;
    }
    write_file_atomic(path, bytes);
}

void write_output(const std::string& path, const ContentPieces& pieces)
{
    if (path != "-") {
        write_file_atomic(path, pieces);
        return;
    }
    // An empty piece means the end, so a source must not return one midway. Each piece is written
    // before the next is asked for.
    for (std::string_view piece = pieces(); !piece.empty(); piece = pieces()) write_stdout(piece);
}

}  // namespace lumeva::cli
