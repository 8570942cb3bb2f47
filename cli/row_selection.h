// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lumeva::cli {

// The rows a user names with --rows, such as "7,12,30-35": single rows and
// ranges (both ends included), as users count rows (the first row after the
// header is 1).
class RowSelection {
public:
    // Raises UsageError for anything but numbers and ranges separated by commas,
    // and for a range that ends before it begins.
    static RowSelection parse(const std::string& text);

    // The rows in ascending order, each once; UsageError for a row the table of
    // row_count rows does not have.
    std::vector<std::size_t> rows(std::size_t row_count) const;

private:
    std::vector<std::pair<std::size_t, std::size_t>> ranges_;
};

// Rows in ascending order written as --rows takes them: "7,12,30-35".
std::string row_list_text(const std::vector<std::size_t>& rows);

}  // namespace lumeva::cli
