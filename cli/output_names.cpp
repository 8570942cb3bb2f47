// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_names.h"

#include "cli/command.h"
#include "model/translate.h"

namespace lumeva::cli {

namespace {

// Splits an output name pattern once into text, row number and column pieces, then joins those
// pieces into a name for each row. The constructor turns column names into indexes and refuses bad
// placeholders, so name() looks nothing up and must get a table with the same column order. Column
// values pass through file_name_safe on their way into the name; the pattern's own text does not,
// so a '/' written in the pattern stays.
std::string _trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// "{row:03}" gives 3; 0 when width_format is not a zero followed by a width of 1 to 20.
std::size_t _row_digits(std::string_view width_format)
{
    // Two or three characters leave one or two digits after the zero, so the sum cannot overflow.
    // "03" gives 3 and "020" gives 20; "021" and "00" end as 0, which the constructor refuses.
    if (width_format.size() < 2 || width_format.size() > 3 || width_format[0] != '0') return 0;
    std::size_t digits = 0;
    for (char c : width_format.substr(1)) {
        if (c < '0' || c > '9') return 0;
        digits = digits * 10 + static_cast<std::size_t>(c - '0');
    }
    return digits <= 20 ? digits : 0;
}

std::string _columns_text(const DataTable& table)
{
    std::string s;
    for (const auto& c : table.columns) s += (s.empty() ? "" : ", ") + c;
    return s;
}

}  // namespace

OutputNamePattern::OutputNamePattern(const std::string& pattern, const DataTable& table)
{
    std::size_t from = 0;
    while (from < pattern.size()) {
        const std::size_t open = pattern.find('{', from);
        // Without an opening brace close becomes npos as well, so the one test below covers both a
        // missing '{' and a missing '}'.
        const std::size_t close = open == std::string::npos ? open : pattern.find('}', open);
        if (close == std::string::npos) {
            pieces_.push_back({Piece::Kind::text, pattern.substr(from), 0});
            break;
        }
        if (open > from) pieces_.push_back({Piece::Kind::text, pattern.substr(from, open - from), 0});
        // Blanks inside the braces do not count: "{ row }" is "{row}". The untrimmed placeholder
        // is kept for the messages.
        const std::string inner = _trimmed(std::string_view(pattern).substr(open + 1, close - open - 1));
        const std::string placeholder = pattern.substr(open, close - open + 1);
        // The row forms are tested before the columns, so a column named "row" cannot be reached
        // by a placeholder.
        if (inner == "row") {
            pieces_.push_back({Piece::Kind::row, "", 0});
        } else if (inner.rfind("row:", 0) == 0) {
            const std::size_t digits = _row_digits(std::string_view(inner).substr(4));
            if (digits == 0)
                throw UsageError{fill_text(tr_text("OutputNames", "%1 im Namen der Ausgabe: Die Stellen der Nummer "
                                                                  "stehen als {row:03} (mit führender Null)"),
                                           {placeholder})};
            pieces_.push_back({Piece::Kind::row, "", digits});
        } else if (const std::size_t column = table.column_index(inner); column != std::string::npos) {
            pieces_.push_back({Piece::Kind::column, "", column});
        } else {
            throw UsageError{fill_text(tr_text("OutputNames", "%1 im Namen der Ausgabe ist weder {row} noch eine "
                                                              "Spalte der Tabelle (Spalten: %2)"),
                                       {placeholder, _columns_text(table)})};
        }
        // "tag-{row:03}.png" ends up as the text "tag-", a row piece with value 3 and the text
        // ".png".
        from = close + 1;
    }
}

bool OutputNamePattern::has_placeholders() const
{
    for (const Piece& p : pieces_) {
        if (p.kind != Piece::Kind::text) return true;
    }
    return false;
}

std::string OutputNamePattern::name(const DataTable& table, std::size_t row) const
{
    std::string out;
    for (const Piece& p : pieces_) {
        switch (p.kind) {
        case Piece::Kind::text: out += p.text; break;
        case Piece::Kind::row: {
            const std::string number = std::to_string(row + 1);
            // Zeros only fill up, nothing is cut: with 3 digits, index 6 gives "007" and index
            // 1233 gives "1234".
            if (number.size() < p.value) out.append(p.value - number.size(), '0');
            out += number;
            break;
        }
        // The row index is not checked here; the caller must pass one that the table has.
        case Piece::Kind::column: out += file_name_safe(table.rows[row][p.value]); break;
        }
    }
    return out;
}

std::string file_name_safe(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // C1 controls are U+0080 to U+009F: C2 80 … C2 9F in UTF-8.
        const bool c1 = c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(value[i + 1]) <= 0x9F;
        // Skips the second byte, so a two-byte control becomes a single '_'.
        if (c1) ++i;
        if (c1 || c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
            out += '_';
        } else if (c == '.' && i + 1 < value.size() && value[i + 1] == '.') {
            while (i + 1 < value.size() && value[i + 1] == '.') ++i;
            // A run of dots gives one '_', so "a..b" becomes "a_b", while the single dot in "1.5"
            // stays.
            out += '_';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (!out.empty() && (out[0] == '-' || out[0] == '.')) out[0] = '_';
    if (out.size() > MAX_NAME_VALUE_BYTES) {
        // out[cut] is the first byte to be dropped. While it is a continuation byte, the cut would
        // split a character, so it moves back: a three-byte character at bytes 79 to 81 moves the
        // cut from 80 to 79.
        std::size_t cut = MAX_NAME_VALUE_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    // Apart from an empty value, invalid UTF-8 can also end up empty: with continuation bytes at 1
    // to 80 the cut goes back to 0.
    return out.empty() ? "_" : out;
}

}  // namespace lumeva::cli
