// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_format.h"
#include "model/layout_fields.h"

#include "model/errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// The number a cell is read as, written plainly ("1299.00"), or "-" for none.
std::string read_as(const std::string& cell)
{
    // An empty result becomes `-`, which no number produces by itself, so one table of strings can
    // hold both the numbers and the cells that must be refused.
    const auto n = read_field_number(cell);
    if (!n) return "-";
    // The number comes back as a sign flag and two strings of digits, not as a floating-point
    // value, so trailing zeros survive: `1.299,00` gives whole `1299` and fraction `00`, joined
    // here to `1299.00`. Without a fraction the point is left out too.
    return (n->negative ? "-" : "") + n->whole + (n->fraction.empty() ? "" : "." + n->fraction);
}

TEST(FieldFormat, ReadsNumbersAsGermanAndEnglishSpreadsheetsWriteThem)
{
    // When both marks occur, the last one is the decimal mark and the other groups thousands, so
    // `1.299,00` and `1,299.00` are the same number. A mark that repeats can only group, and
    // groups after the first need three digits: `1.299.000` is read, `1.2.3` is not. A single
    // point stays decimal in `0.125`, whose whole part is zero, in `1.2999`, which has four digits
    // behind it, and in `1234.567`, which has four before it.
    const std::pair<const char*, const char*> cases[] = {
        {"1,99", "1.99"},
        {"1.99", "1.99"},
        {"1,99 €", "1.99"},
        {"1,99\xC2\xA0\xE2\x82\xAC", "1.99"},  // no-break space before the sign
        {"€ 1,99", "1.99"},
        {"1,99 EUR", "1.99"},
        {" 0,99 ", "0.99"},
        {"1.299,00", "1299.00"},
        {"1,299.00", "1299.00"},
        {"1299", "1299"},
        {"007", "7"},
        {"-0,5", "-0.5"},
        {"+3", "3"},
        {"1.299.000,50", "1299000.50"},
        {"1.299.000", "1299000"},
        {"1,299,000", "1299000"},
        // The ambiguous point: before exactly three digits after a short whole
        // part it separates thousands, as a German spreadsheet writes them.
        {"1.299", "1299"},
        {"12.500", "12500"},
        {"999.999", "999999"},
        {"0.125", "0.125"},
        {"1.2999", "1.2999"},
        {"1234.567", "1234.567"},
        {"1,299", "1.299"},  // a lone comma is always the decimal comma
        // Not numbers.
        {"", "-"},
        {"   ", "-"},
        {"abc", "-"},
        {"1,99 $", "-"},
        {"1.2.3", "-"},
        {"1,29,9", "-"},
        {"1.299,00.5", "-"},
        {"12.34,5", "-"},
        {",5", "-"},
        {"5,", "-"},
        {"--5", "-"},
        {"4,00699E+12", "-"},
        {"1 299", "-"},
    };
    for (const auto& [cell, number] : cases) EXPECT_EQ(read_as(cell), number) << cell;
}

// Such a cell needs a digit before the E and digits for the exponent after it, with nothing but
// blanks around: `E12`, `4,0E` and `4,00699E+12x` fail one of these each. The plain reader above
// refuses this notation, so this check is what lets a caller tell it apart from ordinary text.
TEST(FieldFormat, TellsTheScientificNotationOfSpreadsheets)
{
    const std::pair<const char*, bool> cases[] = {
        {"4,00699E+12", true}, {"4.00699E+12", true}, {"4,00699e12", true}, {" 1E5 ", true},
        {"-2,5E-3", true},     {"4006381333931", false}, {"E12", false},     {"4,0E", false},
        {"4,00699E+12x", false}, {"Eiche", false},     {"", false},
    };
    for (const auto& [cell, scientific] : cases) EXPECT_EQ(is_scientific_number(cell), scientific) << cell;
}

TEST(FieldFormat, ParsesOnlyTheFormatsItKnows)
{
    // The zeros after the mark set the number of decimals, and the mark itself is kept for
    // writing. Without a mark the zeros set the smallest number of whole digits, as in `0000`
    // below.
    EXPECT_EQ(parse_field_format("0,00")->decimals, 2);
    EXPECT_EQ(parse_field_format("0,00")->decimal_separator, ',');
    EXPECT_EQ(parse_field_format("0.000")->decimal_separator, '.');
    EXPECT_EQ(parse_field_format(" 0000 ")->whole_digits, 4);
    EXPECT_EQ(parse_field_format("\xE2\x82\xAC")->kind, FieldFormat::Kind::currency);
    // The pattern is stored in capitals, so code that writes dates need not handle both spellings.
    EXPECT_EQ(parse_field_format("tt.mm.jjjj")->pattern, "TT.MM.JJJJ");
    EXPECT_EQ(parse_field_format("JJJJ-MM-TT")->kind, FieldFormat::Kind::date);
    // None of these may be taken for a format, because a field whose colon is followed by an
    // unknown format is left in the text as typed. The list has marks without zeros on both sides,
    // incomplete date parts, a digit other than zero, and a run of zeros that is too long.
    for (const char* none : {"", "b", "0,", "0,0,0", ",00", "0;00", "#,##", "T.M.J", "TTT", "JJJ", "MM:TT", "EUR",
                             "0,001", "00000000000000000000000000000000"})
        EXPECT_FALSE(parse_field_format(none)) << none;
}

TEST(FieldFormat, WritesNumbersInTheirFormat)
{
    struct Case {
        const char* cell;
        const char* format;
        const char* text;
    };
    // Rounding can carry into the whole part: `9,995` with two decimals becomes `10,00`. It comes
    // before padding, so `12,5` in the format `0000` is first 13 and then `0013`. Padding sets a
    // minimum and never cuts: `12345` keeps its five digits. The sign is settled after rounding,
    // which is why `-0,001` loses its minus. The currency format groups thousands, while `0,00`
    // does not.
    const Case cases[] = {
        {"1,99", "0,00", "1,99"},
        {"1.99", "0,00", "1,99"},
        {"1,99 €", "0.00", "1.99"},
        {"1,5", "0,00", "1,50"},
        {"1299", "0,00", "1299,00"},
        {"1.299,00", "0,00", "1299,00"},
        {"2,345", "0,00", "2,35"},   // half away from zero, as prices round
        {"2,344", "0,00", "2,34"},
        {"-2,345", "0,00", "-2,35"},
        {"9,995", "0,00", "10,00"},
        {"-0,001", "0,00", "0,00"},  // no minus before a zero
        {"7", "0000", "0007"},
        {"12345", "0000", "12345"},
        {"12,5", "0000", "0013"},
        {"0,99", "\xE2\x82\xAC", "0,99 \xE2\x82\xAC"},
        {"1,99", "\xE2\x82\xAC", "1,99 \xE2\x82\xAC"},
        {"1.299,00", "\xE2\x82\xAC", "1.299,00 \xE2\x82\xAC"},
        {"1299", "\xE2\x82\xAC", "1.299,00 \xE2\x82\xAC"},
        {"1234567,891", "\xE2\x82\xAC", "1.234.567,89 \xE2\x82\xAC"},
        {"-12,5", "\xE2\x82\xAC", "-12,50 \xE2\x82\xAC"},
    };
    // The cell is first read into digits and then written, so the marks it was typed with do not
    // affect the result: `1,99` and `1.99` both give `1,99` in the format `0,00`.
    for (const Case& c : cases)
        EXPECT_EQ(format_field_number(*read_field_number(c.cell), *parse_field_format(c.format)), c.text)
            << c.cell << " " << c.format;
}

TEST(FieldFormat, WritesDatesInTheirPattern)
{
    // Year, month and day, in that order. Month and day have one digit each, so the expected texts
    // also show the leading zero.
    const CalendarDate date{2026, 3, 7};
    const std::pair<const char*, const char*> cases[] = {
        {"TT.MM.JJJJ", "07.03.2026"}, {"TT.MM.JJ", "07.03.26"}, {"JJJJ-MM-TT", "2026-03-07"},
        {"MM/JJ", "03/26"},           {"TT", "07"},             {"tt. mm. jjjj", "07. 03. 2026"},
    };
    // The pattern goes through the parser first, since that turns `tt. mm. jjjj` into the capitals
    // the writer is given; blanks and points in it are kept.
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(format_field_date(date, parse_field_format(pattern)->pattern), text) << pattern;
}

// Fields with formats in a text, filled from a row.
struct Row {
    DataTable table;
    explicit Row(std::vector<std::string> columns, std::vector<std::string> values)
    {
        table.columns = std::move(columns);
        table.rows = {std::move(values)};
        table.lines = {2};
    }
    std::string fill(const std::string& text, const FieldOptions& options = {}) const
    {
        return fill_text_fields(
            text,
            [&](std::string_view name) -> const std::string* {
                // The lookup returns a pointer into the table, which outlives the call. A null
                // pointer means that there is no such column; it is what lets `{{heute}}` fall
                // back to the date, while a column of that name takes precedence.
                const std::size_t i = table.column_index(name);
                return i == std::string::npos ? nullptr : &table.rows[0][i];
            },
            nullptr, options);
    }
};

TEST(FieldFormat, FieldsWithFormatsFillAndOthersStayAsTyped)
{
    const Row row({"Preis", "Nr", "Artikel"}, {"1.299,00", "42", "Brot"});
    FieldOptions day;
    // A fixed day keeps the expected texts independent of when the test runs.
    day.today = CalendarDate{2026, 12, 21};
    // Blanks around the name and the format are ignored. In the last entry four opening braces
    // come out as two and the rest stays as typed, so a text can show a field literally instead of
    // filling it.
    const std::pair<const char*, const char*> cases[] = {
        {"{{Preis:0,00}}", "1299,00"},
        {"{{ Preis : 0.00 }}", "1299.00"},
        {"{{Preis:\xE2\x82\xAC}}", "1.299,00 \xE2\x82\xAC"},
        {"Nr. {{Nr:0000}}", "Nr. 0042"},
        {"{{Artikel}}", "Brot"},
        {"{{heute}}", "21.12.2026"},
        {"{{heute:JJJJ-MM-TT}}", "2026-12-21"},
        {"{{heute:TT.MM.JJ}}", "21.12.26"},
        // A colon before no format is no field, as before formats existed.
        {"{{Preis:b}}", "{{Preis:b}}"},
        {"{{Preis:}}", "{{Preis:}}"},
        {"{{:0,00}}", "{{:0,00}}"},
        {"{{{{Preis:0,00}}", "{{Preis:0,00}}"},
    };
    for (const auto& [text, filled] : cases) EXPECT_EQ(row.fill(text, day), filled) << text;
    // Names are listed without their formats, once each and in the order of first appearance, so
    // `Preis` occurs once although the text uses it twice. `heute` is listed as well, even though
    // no column has to supply it.
    EXPECT_EQ(text_fields("{{Preis:0,00}} {{Preis}} {{heute:TT.MM.JJJJ}}"), (std::vector<std::string>{"Preis", "heute"}));

    // A column "heute" fills the field as any column.
    EXPECT_EQ(Row({"heute"}, {"Montag"}).fill("{{heute}}", day), "Montag");
    // Without a given date it is today's.
    EXPECT_EQ(row.fill("{{heute}}"), format_field_date(local_date_today(), DEFAULT_DATE_PATTERN));
}

// The length runs from the opening braces to the end of the text: `a {{heute:TT.` has 13
// characters, two of them before the braces, which leaves 11. Zero means that what follows the
// colon cannot become a format, as with `x`.
TEST(FieldFormat, TellsUnfinishedFormatsWhileTyped)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"{{Preis:", 8}, {"{{Preis:0,", 10}, {"a {{heute:TT.", 11}, {"{{Preis:0,00}", 13}, {"{{Preis:x", 0},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(unfinished_field_length(text), length) << text;
}

// Rows are passed as indexes from 0, but messages count data rows from 1 and do not use the file
// lines in `lines`: index 1 is reported as row 2, though its file line is 3. The same store is
// filled several times, so filling must leave the fields in the original layout untouched.
TEST(FieldFormat, AValueThatDoesNotSuitItsFormatFailsWithRowColumnAndValue)
{
    DataTable table;
    table.columns = {"Preis", "Datum"};
    table.rows = {{"1,99", "1.1.2026"}, {"gratis", "1.1.2026"}, {"", "x"}};
    table.lines = {2, 3, 4};
    ObjectStore store;
    LayoutObject text;
    text.id = "t1";
    text.type = ObjectKind::text;
    text.text = "{{Preis:0,00}}";
    store.add_front(text);

    EXPECT_EQ(*fill_layout_fields(store, table, 0).get_object(std::string("t1"))->text, "1,99");
    // An empty cell has a message of its own, since quoting an empty value would tell the user
    // nothing.
    const std::pair<std::size_t, const char*> failures[] = {
        {1, "Zeile 2: „gratis“ in der Spalte „Preis“ ist keine Zahl (Format 0,00)"},
        {2, "Zeile 3: Die Spalte „Preis“ ist leer; das Format 0,00 braucht eine Zahl"},
    };
    for (const auto& [row, message] : failures) {
        try {
            fill_layout_fields(store, table, row);
            ADD_FAILURE() << "row " << row << " filled";
        } catch (const LumevaError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }

    // The check collects every fault of the row and writes the values as they are.
    store.get_object(std::string("t1"))->text = "{{Preis:0,00}} {{Datum:TT.MM.JJJJ}} {{heute:0,00}}";
    // Both lists are filled by the call: names of columns the table lacks go into one, values that
    // do not suit their format into the other. This check does not throw at the first fault,
    // unlike the filling above.
    std::vector<std::string> missing;
    std::vector<FieldFault> faults;
    const ObjectStore filled = fill_row_for_check(store, table, 1, missing, faults);
    // Where a format cannot be applied, the plain value is written: `gratis` and `1.1.2026` as in
    // the cells, and the date in its default pattern.
    EXPECT_EQ(*filled.get_object(std::string("t1"))->text,
              "gratis 1.1.2026 " + format_field_date(local_date_today(), DEFAULT_DATE_PATTERN));
    // An assertion, because the lines below index the list and must not run on a shorter one. The
    // faults follow the order of the fields in the text.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].object_id, "t1");
    EXPECT_EQ(faults[0].message, "„gratis“ in der Spalte „Preis“ ist keine Zahl (Format 0,00)");
    // Date patterns apply to `{{heute}}` alone; the cell is refused even though `1.1.2026` looks
    // like a date, because column values are not read as dates.
    EXPECT_EQ(faults[1].message, "Das Datumsformat TT.MM.JJJJ gilt nur für {{heute}}, nicht für die Spalte „Datum“");
    EXPECT_EQ(faults[2].message, "Das Format 0,00 passt nicht zum Datum {{heute}}");
    // Both columns exist in the table, so a value with a fault must not be reported as a missing
    // column too.
    EXPECT_TRUE(missing.empty());
}

TEST(FieldFormat, ScientificNumbersFailCodesButNotTexts)
{
    DataTable table;
    table.columns = {"EAN"};
    table.rows = {{"4,00699E+12"}};
    table.lines = {2};
    ObjectStore store;
    LayoutObject text;
    text.id = "t1";
    text.type = ObjectKind::text;
    text.text = "{{EAN}}";
    store.add_front(text);
    // A text without a format takes the cell as it is, so the notation does no harm there.
    EXPECT_EQ(*fill_layout_fields(store, table, 0).get_object(std::string("t1"))->text, "4,00699E+12");

    // The same cell in a barcode has to fail, since the spreadsheet has already dropped digits:
    // 4,00699E+12 no longer says which 13 digits were meant. The text object stays in the store
    // and was just shown to fill, so the exception below comes from the barcode.
    LayoutObject bar;
    bar.id = "b1";
    bar.type = ObjectKind::barcode;
    bar.barcode_type = BarcodeType::ean13;
    bar.content = "{{EAN}}";
    store.add_front(bar);
    try {
        fill_layout_fields(store, table, 0);
        ADD_FAILURE() << "filled";
    } catch (const LumevaError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the message. The remaining checks look for the reason and the advice
        // without fixing the whole wording.
        EXPECT_EQ(message.rfind("Zeile 1: „4,00699E+12“ in der Spalte „EAN“", 0), 0u) << message;
        EXPECT_NE(message.find("wissenschaftlicher Schreibweise"), std::string::npos) << message;
        EXPECT_NE(message.find("als Text formatieren"), std::string::npos) << message;
    }
}

TEST(FieldFormat, ANumberSeriesHasTheColumnN)
{
    // Both ends are included: 98 to 101 gives four rows. The numbers are stored without padding,
    // so their width is left to the format in the layout. A range whose end lies before its start
    // gives no rows and no error.
    const DataTable table = number_table(98, 101);
    EXPECT_EQ(table.columns, (std::vector<std::string>{"n"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows.front(), (std::vector<std::string>{"98"}));
    EXPECT_EQ(table.rows.back(), (std::vector<std::string>{"101"}));
    EXPECT_TRUE(number_table(5, 4).rows.empty());

    ObjectStore store;
    LayoutObject text;
    text.id = "t1";
    text.type = ObjectKind::text;
    text.text = "Inventar {{n:0000}}";
    store.add_front(text);
    // Index 2 is the third number, 98 + 2 = 100, which the format pads to `0100`. The series thus
    // goes through the same filling as a table read from a file.
    EXPECT_EQ(*fill_layout_fields(store, table, 2).get_object(std::string("t1"))->text, "Inventar 0100");
}

}  // namespace
