// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data_table.h"

#include "model/errors.h"
#include "model/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lumeva;
using namespace std::string_literals;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct ExportCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> columns;
    Rows rows;
    std::vector<std::size_t> lines;
};

// UTF-16 little endian with byte-order mark, from ASCII and a few Latin-1 letters.
std::string utf16le(std::u16string_view text)
{
    // The mark FF FE announces the low byte first. The loop keeps that order for each 16-bit unit,
    // so U+00FC becomes FC 00 and a plain ASCII letter gets a zero byte behind it. Those zeros are
    // why the result is built as a `std::string` and not as a C string.
    std::string out = "\xFF\xFE";
    for (const char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

}  // namespace

// Files as office programs and spreadsheets write them.
TEST(DataTable, ReadsRealExports)
{
    const ExportCase cases[] = {
        {"German office export: Windows-1252, semicolons, CR LF, quotes doubled, decimal commas",
         "Artikel;Preis;Gr\xF6\xDF" "e\r\n"
         "K\xE4se;3,99 \x80;gro\xDF\r\n"
         "\"\xC4pfel \"\"Elstar\"\"\";2,49 \x80;\"1 kg; lose\"\r\n"
         "Stra\xDF" "enkarte;\x84" "Gr\xFC\xDF" "e\x93;\x96\r\n",
         {"Artikel", "Preis", "Größe"},
         {{"Käse", "3,99 €", "groß"}, {"Äpfel \"Elstar\"", "2,49 €", "1 kg; lose"}, {"Straßenkarte", "„Grüße“", "–"}},
         {2, 3, 4}},
        {"spreadsheet 'CSV UTF-8': byte-order mark, commas, line breaks inside quotes, no final line break",
         "\xEF\xBB\xBFName,Abteilung,Notiz\r\n"
         "\"M\xC3\xBCller, Anna\",Labor,\"Zeile eins\nZeile zwei\"\r\n"
         "Jos\xC3\xA9,,\"\"\r\n"
         "\"\xE2\x82\xAC-Team\",Kasse,\"a\r\nb\r\nc\"",
         {"Name", "Abteilung", "Notiz"},
         {{"Müller, Anna", "Labor", "Zeile eins\nZeile zwei"}, {"José", "", ""}, {"€-Team", "Kasse", "a\r\nb\r\nc"}},
         {2, 4, 5}},
        {"tab-separated copy with LF, blanks kept in values, blank lines and empty rows at the end",
         "Nr\tBezeichnung\tPreis\n"
         "1\t Schraube M4 \t0.10\n"
         "2\tMutter, verzinkt\t0.05\n"
         "\t\t\n\n\n",
         {"Nr", "Bezeichnung", "Preis"},
         {{"1", " Schraube M4 ", "0.10"}, {"2", "Mutter, verzinkt", "0.05"}},
         {2, 3}},
        {"'Unicode text' export: UTF-16 with byte-order mark, tabs",
         utf16le(u"Name\tOrt\r\nJ\u00FCrgen\tK\u00F6ln\r\n"),
         {"Name", "Ort"},
         {{"Jürgen", "Köln"}},
         {2}},
        {"old Mac export with CR line ends, header names padded",
         " Name ; Preis \r\"A\rB\";1\r C ;2\r",
         {"Name", "Preis"},
         {{"A\rB", "1"}, {" C ", "2"}},
         {2, 4}},
        {"one column: no separator, commas in values stay, a blank line is an empty value",
         "Seriennummer\nSN-001, Charge 4\n\nSN-003\n",
         {"Seriennummer"},
         {{"SN-001, Charge 4"}, {""}, {"SN-003"}},
         {2, 3, 4}},
        {"a quote inside an unquoted field is an ordinary character",
         "Bildschirm,Zoll\nMonitor 27\",27\n",
         {"Bildschirm", "Zoll"},
         {{"Monitor 27\"", "27"}},
         {2}},
    };
    for (const ExportCase& c : cases) {
        // The trace adds the case name to failures reported inside this iteration, since the
        // checks below are shared by the whole list.
        SCOPED_TRACE(c.name);
        // Declared outside the macro so that the parsed table is still in scope for the
        // comparisons after it. A throw ends the test at the assertion, so an empty table is never
        // compared.
        DataTable t;
        ASSERT_NO_THROW(t = parse_data_table(c.bytes));
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.lines, c.lines);
    }
}

// Separators inside quotes must not count: outside them this header has one comma and no
// semicolon, so the comma wins although the line holds more semicolons. The data row then keeps
// `1;2` as a single value.
TEST(DataTable, SeparatorComesFromTheHeaderLineOutsideQuotes)
{
    // The quoted header name holds two semicolons, the line one comma.
    const DataTable t = parse_data_table("\"Preis; netto; EUR\",Menge\n\"1;2\",3\n");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"Preis; netto; EUR", "Menge"}));
    EXPECT_EQ(t.rows, (Rows{{"1;2", "3"}}));
    // A tie goes to the semicolon before the comma.
    EXPECT_EQ(parse_data_table("A;B,C\n1;2,3\n").columns, (std::vector<std::string>{"A", "B,C"}));
}

TEST(DataTable, ASepLineNamesTheSeparatorAndTheHeaderFollows)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> columns;
        Rows rows;
        std::vector<std::size_t> lines;
    };
    const std::vector<Case> cases = {
        // The header alone would pick the comma; the hint wins.
        {"semicolon against a header of commas", "sep=;\r\nA,B;C\r\n1,5;2\r\n", {"A,B", "C"}, {{"1,5", "2"}}, {3}},
        {"with a byte-order mark, upper case", "\xEF\xBB\xBFSEP=,\nA;B,C\n1;2,3\n", {"A;B", "C"}, {{"1;2", "3"}}, {3}},
        {"a separator the detection never picks", "sep=|\nA|B\n1|2\n", {"A", "B"}, {{"1", "2"}}, {3}},
        {"CR line ends", "sep=\t\rA\tB\r1\t2\r", {"A", "B"}, {{"1", "2"}}, {3}},
        // Not a hint: a header that merely starts like one.
        {"longer first line", "sep=;x;y\n1;2;3\n", {"sep=", "x", "y"}, {{"1", "2", "3"}}, {2}},
        // A quote cannot separate: no hint, and a header without a separator is one column.
        {"quote as separator", "sep=\"\nA;B\n1;2\n", {"sep=\""}, {{"A;B"}, {"1;2"}}, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataTable t;
        ASSERT_NO_THROW(t = parse_data_table(c.bytes));
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.lines, c.lines);
    }
    // The hint line is line 1 of the file: messages count it.
    try {
        parse_data_table("sep=;\nA;B\n1;2;3\n");
        // Reached only when the parser accepts the row; without it a missing exception would let
        // the test pass unnoticed.
        ADD_FAILURE() << "a row of three fields under a header of two";
    } catch (const LumevaError& e) {
        EXPECT_EQ(std::string(e.what()), "Zeile 3 der Datei: Anzahl der Felder 3, in der Kopfzeile 2");
    }
    // A hint with nothing behind it leaves neither a header nor data, which is an error and not an
    // empty table.
    EXPECT_THROW(parse_data_table("sep=;\n"), LumevaError);
}

// Each message is compared as a part of the whole text, so an entry may give just its beginning.
// The line named is the one where the faulty record or byte stands.
TEST(DataTable, BadDataIsAGermanMessageNamingTheLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"A;B\r\n1;2\r\n3\r\n", "Zeile 3 der Datei: Anzahl der Felder 1, in der Kopfzeile 2"},
        {"A;B\n1;2;3\n", "Zeile 2 der Datei: Anzahl der Felder 3, in der Kopfzeile 2"},
        // the line count goes on through line breaks inside quotes
        {"A,B\n\"a\nb\nc\",1\nd\n", "Zeile 5 der Datei: Anzahl der Felder 1"},
        {"A,B\n1,2\n3,\"offen\n4,5\n", "Zeile 3 der Datei: Ein Anführungszeichen wird nicht geschlossen"},
        {"A,B\n\"x\"y,1\n", "Zeile 2 der Datei: Nach einem schließenden Anführungszeichen"},
        {"A;B\n1;2\n\x81;3\n", "Zeile 3 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        {"A;B\r\n1;2\r\n3;\x9D\r\n", "Zeile 3 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        // UTF-8 "ü" in line 2, a Windows-1252 "ä" in line 3: two encodings in one file
        {"Name\nM\xC3\xBCller\nK\xE4se\n", "Zeile 3 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        {"Name\nK\xE4se\nM\xC3\xBCller\n", "Zeile 2 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        {"A;B\n1;2\n\n3;\0"s, "Zeile 4 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        {"\xFF\xFE" "A\0\n\0\x00\xD8"s, "Zeile 2 der Datei: Die Zeichenkodierung ist nicht lesbar"},
        {"", "Die Tabelle ist leer"},
        {"\xEF\xBB\xBF\r\n\r\n", "Die Tabelle ist leer"},
        {"Name;Preis\r\n", "Die Tabelle hat keine Datenzeilen"},
        {"Name;Preis\n;\n\n", "Die Tabelle hat keine Datenzeilen"},
        {"\nName\nA\n", "Zeile 1 der Datei: Die Kopfzeile mit den Spaltennamen ist leer"},
        {"Name;;Preis\n1;2;3\n", "Zeile 1 der Datei: Spalte 2 hat keinen Namen"},
        {"Name;Preis; Name\n1;2;3\n", "Zeile 1 der Datei: Der Spaltenname „Name“ kommt mehrfach vor (Spalten 1 und 3)"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(bytes);
        try {
            parse_data_table(bytes);
            // Runs only if parsing succeeded, so an input that is wrongly accepted fails here.
            ADD_FAILURE() << "no error";
        } catch (const LumevaError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(DataTable, AFileOfSeparatorsIsRefusedNotExpandedIntoMillionsOfFields)
{
    // A line with n separators has n + 1 fields, so this header alone already lies above the
    // limit. The short data row after it is there so that the input has a line below the header.
    const std::string header(MAX_DATA_TABLE_FIELDS + 1, ',');
    EXPECT_THROW(parse_data_table(header + "\n1\n"), LumevaError);
}

TEST(DataTable, Windows1252DecodesEveryDefinedByte)
{
    // The left side is the byte as stored in the file, the right side the same character in UTF-8.
    // Bytes 80 to 9F are where Windows-1252 differs from Latin-1, which has control characters
    // there; from A0 upwards the two agree.
    const std::pair<std::string, std::string> cases[] = {
        {"\x80", "€"}, {"\x82", "‚"}, {"\x83", "ƒ"}, {"\x8A", "Š"}, {"\x8C", "Œ"}, {"\x8E", "Ž"},
        {"\x91\x92", "‘’"}, {"\x95", "•"}, {"\x97", "—"}, {"\x99", "™"}, {"\x9C", "œ"}, {"\x9F", "Ÿ"},
        {"\xA0", "\u00A0"}, {"\xB5", "µ"}, {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "ÄÖÜäöüß"}, {"\xFF", "ÿ"},
    };
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(text_file_to_utf8(bytes), utf8) << bytes;
    // Valid UTF-8 is never read as Windows-1252, even where both would decode.
    EXPECT_EQ(text_file_to_utf8("K\xC3\xA4se"), "Käse");
    // "ß“" is also a UTF-8 pair; beside a byte that is not UTF-8 it is still read
    // as Windows-1252.
    EXPECT_EQ(text_file_to_utf8("\x84Stra\xDF\x93 \xFC"), "„Straß“ ü");
    // C0 AF would spell the slash, U+002F, in two bytes although one is enough. The next lines
    // take ED A0 80, which would be U+D800, F4 90 80 80, which would be U+110000, and the first
    // two of the three bytes of the euro sign. The last check is a valid four-byte character, so
    // long sequences as such are not refused.
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(is_valid_utf8("\xE2\x82"));          // cut off
    EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
}

TEST(DataTable, ReadsAFileAndRefusesOneTooLarge)
{
    // The process id in the name keeps test programs running at the same time from sharing, or
    // deleting, each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lumeva-data-table-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "preise.csv";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read. Binary mode writes the bytes, CR LF included, just as given.
    std::ofstream(path, std::ios::binary) << "Artikel;Preis\r\nK\xE4se;3,99\r\n";
    const DataTable t = read_data_table(path);
    EXPECT_EQ(t.rows, (Rows{{"Käse", "3,99"}}));

    // Growing the file to one byte above the limit tests the boundary without building that much
    // content in memory; the added part reads as zeros.
    std::filesystem::resize_file(path, MAX_DATA_TABLE_BYTES + 1);
    EXPECT_THROW(read_data_table(path), LumevaError);
    // A file that cannot be found gives the same exception type as one that is too large, so a
    // caller can handle both in one place.
    EXPECT_THROW(read_data_table(dir / "fehlt.csv"), LumevaError);
    std::filesystem::remove_all(dir);
}
