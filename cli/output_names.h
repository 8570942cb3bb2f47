// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva::cli {

// The longest part of a file name a column's value gives, in bytes.
inline constexpr std::size_t MAX_NAME_VALUE_BYTES = 80;

// The output name of a series row, made from a pattern such as
// "tag-{row:03}-{Artikel}.png": {row} is the row number as users count it (the
// first row after the header is 1), {row:0N} the same with leading zeros to N
// digits, {Column} the row's value in that column made safe for a file name.
// A brace without its closing brace is ordinary text.
class OutputNamePattern {
public:
    // Raises UsageError for a placeholder that is no column of the table and no
    // {row}, or a {row:…} of another form.
    OutputNamePattern(const std::string& pattern, const DataTable& table);

    // Whether anything in the name changes from row to row.
    bool has_placeholders() const;
    // The name for the row with 0-based index row.
    std::string name(const DataTable& table, std::size_t row) const;

private:
    struct Piece {
        enum class Kind { text, row, column } kind = Kind::text;
        std::string text;
        std::size_t value = 0;  // row: the digits (0: as it is); column: its index
    };
    std::vector<Piece> pieces_;
};

// A value as a part of a file name: '/', '\', control characters and runs of
// dots become '_', as does a leading '-' or '.'; cut to MAX_NAME_VALUE_BYTES at
// a character's boundary; an empty value is "_".
std::string file_name_safe(std::string_view value);

}  // namespace lumeva::cli
