// SPDX-License-Identifier: GPL-3.0-or-later
// Output names of a series and the rows chosen with --rows.
#include "cli/command.h"
#include "cli/output_names.h"
#include "cli/row_selection.h"

#include <gtest/gtest.h>

using namespace lumeva;
using namespace lumeva::cli;

namespace {

// The naming and row choosing code is called directly here, without running the tool. A pattern is
// checked against the table's columns when it is built and then gives one name for each row index,
// with the row's values made fit for a file name. A row list is parsed first without knowing the
// table, and only rows() compares it with the table's size. The tables of cases fix both the
// results and the exact German messages of refused input.
DataTable table_of(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows)
{
    DataTable t;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    return t;
}

// Turns a refusal into text that can be compared. A call that passes returns the marker below,
// which equals none of the expected messages, so a missing refusal shows up as a mismatch.
// Exceptions of another type are not caught and fail the test.
std::string usage_message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const UsageError& e) {
        return e.message;
    }
    return "(no usage error)";
}

}  // namespace

TEST(OutputNames, AValueBecomesAPartOfOneFileName)
{
    // A run of two or more dots becomes one underscore, and so does each slash: "../../" gives
    // four. A single dot is replaced only at the start, so "z." keeps its dot. A leading dash is
    // replaced as well, since the name could be taken for an option. The control character U+0085
    // takes two bytes but gives one underscore.
    const std::pair<std::string, std::string> cases[] = {
        {"Käse 3,99 €", "Käse 3,99 €"},
        {"../../etc/passwd", "____etc_passwd"},
        {"a/b\\c", "a_b_c"},
        {"x..y...z.", "x_y_z."},
        {"-rf", "_rf"},
        {".hidden", "_hidden"},
        {"line\nbreak\ttab\x7F", "line_break_tab_"},
        {"c1 \xC2\x85 control", "c1 _ control"},
        {"", "_"},
        {"..", "_"},
    };
    for (const auto& [value, safe] : cases) EXPECT_EQ(file_name_safe(value), safe) << value;
    // Cut at a character's boundary: "ä" is two bytes.
    std::string long_value = "a";
    // The single "a" puts each "ä" at an odd offset, so an even limit falls in the middle of one.
    // With a limit of 10 the result would be "a" and four "ä", 9 bytes. The expected length of one
    // less than the limit therefore holds only while the limit is even.
    for (std::size_t i = 0; i < MAX_NAME_VALUE_BYTES; ++i) long_value += "ä";
    EXPECT_EQ(file_name_safe(long_value), long_value.substr(0, MAX_NAME_VALUE_BYTES - 1));
}

TEST(OutputNames, PlaceholdersTakeTheRowNumberAndTheRowsValues)
{
    const DataTable t = table_of({"Artikel", "EAN", "row x"}, {{"Käse", "400", "1"}, {"a/b", "401", "2"}});
    struct Case {
        std::string pattern;
        std::string row1, row2;
    };
    // The column "row x" shows that a name starting with "row" is still looked up as a column.
    // Slashes written in the pattern stay folders, while a slash from a value becomes an
    // underscore. A brace that is not closed is plain text.
    const std::vector<Case> cases = {
        {"tag-{row}.png", "tag-1.png", "tag-2.png"},
        {"tag-{row:03}.png", "tag-001.png", "tag-002.png"},
        {"{row:01}-{row:05}", "1-00001", "2-00002"},
        {"{EAN}-{Artikel}.pbm", "400-Käse.pbm", "401-a_b.pbm"},
        {"{ Artikel }.png", "Käse.png", "a_b.png"},
        {"{row x}.png", "1.png", "2.png"},
        {"dir/{Artikel}/x.png", "dir/Käse/x.png", "dir/a_b/x.png"},
        {"open{brace.png", "open{brace.png", "open{brace.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const OutputNamePattern p(c.pattern, t);
        // Rows are passed by index from 0 but numbered from 1, so index 0 gives "tag-1.png".
        EXPECT_EQ(p.name(t, 0), c.row1);
        EXPECT_EQ(p.name(t, 1), c.row2);
        // This works because each pattern here with a placeholder gives two different names. A new
        // case whose placeholder has the same value in both rows would need its own expectation.
        EXPECT_EQ(p.has_placeholders(), c.row1 != c.row2);
    }
    const std::pair<std::string, std::string> wrong[] = {
        {"{Preis}.png", "{Preis} im Namen der Ausgabe ist weder {row} noch eine Spalte der Tabelle (Spalten: Artikel, "
                        "EAN, row x)"},
        {"{}.png", "{} im Namen der Ausgabe ist weder {row} noch eine Spalte der Tabelle (Spalten: Artikel, EAN, row x)"},
        {"{row:3}.png", "{row:3} im Namen der Ausgabe: Die Stellen der Nummer stehen als {row:03} (mit führender Null)"},
        {"{row:00}.png", "{row:00} im Namen der Ausgabe: Die Stellen der Nummer stehen als {row:03} (mit führender Null)"},
        {"{row:0x}.png", "{row:0x} im Namen der Ausgabe: Die Stellen der Nummer stehen als {row:03} (mit führender Null)"},
    };
    for (const auto& [pattern, message] : wrong) {
        // Building the pattern must already refuse it, before a name is asked for.
        EXPECT_EQ(usage_message([&] { OutputNamePattern(pattern, t); }), message) << pattern;
    }
}

TEST(RowSelection, RowsAndRangesInOrderEachOnce)
{
    struct Case {
        std::string text;
        std::vector<std::size_t> rows;
        std::string written;
    };
    // The result is sorted and without duplicates: "5,1-3,2" gives 1, 2, 3, 5, because 2 is
    // already in the range. When written back, three rows in sequence become a range, but two stay
    // a list, as "8,9" shows. Row 40 is the last one allowed.
    const std::vector<Case> cases = {
        {"7,12,30-35", {7, 12, 30, 31, 32, 33, 34, 35}, "7,12,30-35"},
        {"5,1-3,2", {1, 2, 3, 5}, "1-3,5"},
        {"4-4", {4}, "4"},
        {"8,9", {8, 9}, "8,9"},
        {"40", {40}, "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = RowSelection::parse(c.text).rows(40);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(row_list_text(rows), c.written);
    }
    // These fail in parse() alone. A number of ten digits counts as bad syntax, while nine digits
    // still parse and are refused later against the table.
    const std::pair<std::string, std::string> bad_syntax[] = {
        {"", "--rows braucht Zeilen wie 7,12,30-35, nicht „“"},
        {"7,,9", "--rows braucht Zeilen wie 7,12,30-35, nicht „7,,9“"},
        {"7,", "--rows braucht Zeilen wie 7,12,30-35, nicht „7,“"},
        {"3-", "--rows braucht Zeilen wie 7,12,30-35, nicht „3-“"},
        {"-3", "--rows braucht Zeilen wie 7,12,30-35, nicht „-3“"},
        {"1-2-3", "--rows braucht Zeilen wie 7,12,30-35, nicht „1-2-3“"},
        {"x", "--rows braucht Zeilen wie 7,12,30-35, nicht „x“"},
        {" 7", "--rows braucht Zeilen wie 7,12,30-35, nicht „ 7“"},
        {"9999999999", "--rows braucht Zeilen wie 7,12,30-35, nicht „9999999999“"},
        {"35-30", "--rows: Der Bereich 35-30 endet vor seinem Anfang"},
    };
    for (const auto& [text, message] : bad_syntax) {
        EXPECT_EQ(usage_message([&] { RowSelection::parse(text); }), message) << text;
    }
    // These parse well and are refused only once the number of rows is known. One row outside
    // refuses the whole list, and for a range the message names its end as written, not the first
    // row beyond the table.
    const std::pair<std::string, std::string> outside[] = {
        {"0", "--rows: Die Tabelle hat keine Zeile 0 (Zeilen 1 bis 40)"},
        {"3,41", "--rows: Die Tabelle hat keine Zeile 41 (Zeilen 1 bis 40)"},
        {"30-999999999", "--rows: Die Tabelle hat keine Zeile 999999999 (Zeilen 1 bis 40)"},
    };
    for (const auto& [text, message] : outside) {
        EXPECT_EQ(usage_message([&] { RowSelection::parse(text).rows(40); }), message) << text;
    }
}
