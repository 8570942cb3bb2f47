// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/series_rows.h"

#include "cli/code_report.h"
#include "cli/layout_input.h"

#include "model/errors.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "render/object_problem.h"

#include <iostream>
#include <string>
#include <vector>

namespace lumeva::cli {

RgbImage series_row_picture(const ObjectStore& store, const DataTable& table, std::size_t row, bool check, bool note)
{
    const FailedObjectsRule refuse{
        false, tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt ohne diese Objekte."), ""};
    const std::string prefix = fill_text(tr_text("SeriesCommand", "Zeile %1: "), {std::to_string(row + 1)});
    // The filling's own messages name the row already.
    const ObjectStore filled = fill_layout_fields(store, table, row);
    std::vector<ObjectProblem> failed;
    RgbImage picture = check ? compose_store(filled, prefix, refuse) : compose_store(filled, prefix, failed);
    if (note) {
        std::cerr << object_problem_lines(failed, prefix);
        if (const std::string placeholders = placeholder_note(filled); !placeholders.empty())
            std::cerr << prefix << placeholders;
    }
    if (check) {
        const std::vector<CodeVerdict> verdicts = check_layout_codes(filled, picture, prefix);
        const std::string problems = unreadable_messages(verdicts);
        if (!problems.empty()) {
            throw LumevaError(prefix + problems + tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt trotzdem."));
        }
    }
    return picture;
}

}  // namespace lumeva::cli
