// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/data_input.h"

#include "model/errors.h"
#include "model/translate.h"

namespace lumeva::cli {

namespace {
constexpr std::string_view _ROW_MARK = "{row}";
}

DataTable load_data_table(const std::string& path)
{
    try {
        return read_data_table(path);
    } catch (const LumevaError& e) {
        throw LumevaError(fill_text(tr_text("DataInput", "Die Tabelle konnte nicht gelesen werden: %1"), {e.what()}));
    }
}

std::string row_file_name(const std::string& pattern, std::size_t row)
{
    const std::string number = std::to_string(row + 1);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = pattern.find(_ROW_MARK, from)) != std::string::npos; from = at + _ROW_MARK.size())
        out.append(pattern, from, at - from).append(number);
    return out.append(pattern, from);
}

bool names_rows_apart(const std::string& pattern)
{
    return pattern.find(_ROW_MARK) != std::string::npos;
}

}  // namespace lumeva::cli
