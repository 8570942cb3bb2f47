// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/register_options.h"
#include "cli/standard_input.h"

#include "model/errors.h"
#include "model/translate.h"
#include "register/register_place.h"

#include <filesystem>

namespace lumeva::cli {

// Turns the register options of the command line into checked values: the opened register, the
// permitted inputs and the claim time. A malformed call raises UsageError, while a register that
// is not there raises LumevaError. The existence test must come before the open, which may create
// the file.
std::unique_ptr<TagRegister> open_named_register(const ParsedArgs& p, bool existing)
{
    const std::string* named = p.option("--register");
    const std::string place = named ? *named : default_register_path();
    // A mistyped name would otherwise show an empty register.
    std::error_code ec;
    // A PostgreSQL place is not a path, so only files are tested. With the error code exists()
    // returns false instead of throwing, so a path that cannot be examined is reported as missing
    // too.
    if (existing && !is_postgres_place(place) && !std::filesystem::exists(place, ec)) {
        throw LumevaError(fill_text(
            tr_text("RegisterCommands", "Das Register %1 gibt es nicht; eine Serie mit --key legt es an"), {place}));
    }
    return TagRegister::open(place);
}

void check_register_inputs(const std::vector<std::string>& inputs)
{
    // Only the first input, the layout, must be a file; one later input may still be "-".
    if (!inputs.empty() && inputs.front() == STANDARD_STREAM) {
        throw UsageError{tr_text("RegisterCommands",
                                 "Das Register braucht eine Layout-Datei, nicht die Standardeingabe: "
                                 "es hält den Pfad des Layouts fest")};
    }
    check_one_standard_input(inputs);
}

int claim_seconds_option(const ParsedArgs& p)
{
    const std::string* text = p.option("--claim-seconds");
    if (!text) return DEFAULT_CLAIM_SECONDS;
    // Four digits at most keep std::stoi from throwing. Any other text becomes 0 and so shares the
    // range error below: "0900" gives 900, "+5" and "" are refused.
    bool ok = !text->empty() && text->size() <= 4;
    for (char c : *text) ok = ok && c >= '0' && c <= '9';
    const int value = ok ? std::stoi(*text) : 0;
    if (value < 1 || value > 3600) {
        throw UsageError{fill_text(tr_text("RegisterCommands", "--claim-seconds braucht 1 bis 3600 Sekunden, nicht „%1“"),
                                   {*text})};
    }
    return value;
}

std::string tag_words(const TagUid& uid)
{
    return uid ? fill_text(tr_text("RegisterCommands", "Tag %1"), {*uid}) : tr_text("RegisterCommands", "Tag ohne Kennung");
}

}  // namespace lumeva::cli
