// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/data_input.h"

#include "cli/standard_input.h"
#include "model/errors.h"
#include "model/translate.h"

namespace lumeva::cli {

// Loads a series' table from standard input, with MAX_DATA_TABLE_BYTES passed as the limit, or
// from a path. Only a LumevaError gains the prefix; other exceptions pass through unchanged.
DataTable load_data_table(const std::string& path)
{
    try {
        if (path == STANDARD_STREAM) return parse_data_table(read_standard_input(MAX_DATA_TABLE_BYTES));
        return read_data_table(path);
    } catch (const LumevaError& e) {
        throw LumevaError(fill_text(tr_text("DataInput", "Die Tabelle konnte nicht gelesen werden: %1"), {e.what()}));
    }
}

}  // namespace lumeva::cli
