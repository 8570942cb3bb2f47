// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/row_selection.h"

#include "cli/command.h"
#include "model/translate.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace lumeva::cli {

namespace {

// A row number of at most 9 digits, nothing else.
std::optional<std::size_t> _number(std::string_view s)
{
    // Nine digits stay below 1,000,000,000, so n cannot overflow even a 32-bit size_t. "0" passes
    // here and is refused in rows(), where the table is known.
    if (s.empty() || s.size() > 9) return std::nullopt;
    std::size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

}  // namespace

RowSelection RowSelection::parse(const std::string& text)
{
    RowSelection selection;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const std::size_t dash = item.find('-');
        const auto first = _number(item.substr(0, dash));
        // A single row is a range with equal ends: "7" gives 7 to 7, "30-35" gives 30 to 35. In
        // "1-2-3" the second part is "2-3", which is no number.
        const auto last = dash == std::string_view::npos ? first : _number(item.substr(dash + 1));
        // An empty item, as in "7,,9" or after a final comma, would leave the quotes in the
        // message empty, so the whole text is shown instead.
        if (!first || !last)
            throw UsageError{fill_text(tr_text("RowSelection", "--rows braucht Zeilen wie 7,12,30-35, nicht „%1“"),
                                       {std::string(item.empty() ? std::string_view(text) : item)})};
        if (*last < *first)
            throw UsageError{fill_text(tr_text("RowSelection", "--rows: Der Bereich %1 endet vor seinem Anfang"),
                                       {std::string(item)})};
        selection.ranges_.emplace_back(*first, *last);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return selection;
}

std::vector<std::size_t> RowSelection::rows(std::size_t row_count) const
{
    std::vector<std::size_t> rows;
    for (const auto& [first, last] : ranges_) {
        // The end to name in the message: with 10 rows, "0-5" names 0 and "3-12" names 12.
        const std::size_t missing = first < 1 ? first : last > row_count ? last : 0;
        // Tests the ends again, since missing is 0 both for row 0 and for a valid range. It must
        // come before the loop, or "1-999999999" would fill the memory first.
        if (first < 1 || last > row_count)
            throw UsageError{fill_text(tr_text("RowSelection", "--rows: Die Tabelle hat keine Zeile %1 (Zeilen 1 bis %2)"),
                                       {std::to_string(missing), std::to_string(row_count)})};
        for (std::size_t row = first; row <= last; ++row) rows.push_back(row);
    }
    // std::unique removes only neighbouring duplicates, so the sort has to come first: "30-32,31"
    // gives 30, 31, 32.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::string row_list_text(const std::vector<std::size_t>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        text += (text.empty() ? "" : ",") + std::to_string(rows[i]);
        // Two neighbours are joined by a comma, three or more by a dash: 7, 8, 30, 31, 32 becomes
        // "7,8,30-32".
        if (j > i) text += (j == i + 1 ? "," : "-") + std::to_string(rows[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace lumeva::cli
