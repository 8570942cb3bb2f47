// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/series_rows.h"

#include "check/row_check.h"
#include "cli/code_report.h"

#include "model/translate.h"
#include "render/tag_bitmap.h"

#include <iostream>
#include <string>

namespace lumeva::cli {

// Checks and draws the chosen rows before a series writes, so that a bad row can stop it while no
// tag has changed yet. The findings are gathered into one text, and force decides whether they end
// the command or are only shown. A row needed again later is drawn anew by redraw_series_row()
// through the same check_row().
std::optional<PackedBitmaps> check_series_rows(const ObjectStore& store, const DataTable& table,
                                               const std::vector<std::size_t>& rows, bool force)
{
    std::string findings;
    bool undrawn = false, placeholders = false;
    // Each row's bitmap is kept from its check, packed: a row is drawn once.
    PackedBitmaps checked;
    // The loop does not stop at the first finding, so the user sees those of all the rows at once.
    for (const std::size_t row : rows) {
        const RowCheck check = check_row(store, table, row);
        findings += row_finding_lines(check.findings);
        undrawn = undrawn || has_undrawn_object(check.findings);
        placeholders = placeholders || !wrong_check_digit_messages(check.filled).empty();
        checked.put(row, image_to_dmn_bytes(check.picture));
    }
    if (!findings.empty()) {
        std::cerr << findings;
        if (!force) {
            std::cerr << (undrawn ? tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt ohne diese Objekte.")
                                  : tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt trotzdem."))
                      << std::endl;
            // No value means refused; an empty selection of rows returns a value that holds no
            // bitmaps.
            return std::nullopt;
        }
        if (placeholders)
            std::cerr << tr_text("CodeReport", "Statt dieser Barcodes steht ein Platzhalter auf dem Bild.") << std::endl;
    }
    return checked;
}

std::vector<std::uint8_t> redraw_series_row(const ObjectStore& store, const DataTable& table, std::size_t row)
{
    RowCheckOptions redraw;
    // Reading the codes back only yields findings, and here just the picture is used.
    redraw.read_codes = false;
    return image_to_dmn_bytes(check_row(store, table, row, redraw).picture);
}

}  // namespace lumeva::cli
