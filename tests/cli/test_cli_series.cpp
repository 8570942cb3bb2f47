// SPDX-License-Identifier: GPL-3.0-or-later
// render --data: one picture per row of a data table.
#include "cli_run.h"

#include "model/data_table.h"
#include "model/file_io.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/tag_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

using test::CliRun;
using CliSeries = test::CliFolder;

// A price tag: name and price as texts, the article number as a QR code and a
// Code 39 barcode.
const char* PRICE_TAG = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 2, "text": "{{Artikel}}", "font_size": 26, "width": 10, "height": 10},
  {"type": "text", "x": 4, "y": 40, "text": "{{ Preis }} – {{{{x}}", "font_size": 30},
  {"type": "qr", "x": 220, "y": 4, "width": 70, "height": 70, "content": "https://example.org/{{Nr}}"},
  {"type": "barcode", "x": 4, "y": 80, "width": 200, "height": 44, "content": "{{Nr}}", "barcode_type": "code39"}
]})";

// A German office export: Windows-1252, semicolons, CR LF.
const char* PRICES = "Artikel;Preis;Nr\r\nK\xE4se;3,99 \x80;A-17\r\n\"Br\xF6tchen\r\n(6 St.)\";1,49 \x80;B-2\r\n"
                     "\xC4pfel;2,49 \x80;C-300\r\n";

// Counts the .png entries that lie directly in the folder; subfolders are not entered, and layouts
// and tables written beside them are left out by their extension. The order of a directory listing
// is unspecified, so the tests use the size or emptiness of the result and find single files by
// name.
std::vector<fs::path> pictures(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

}  // namespace

// Runs the program, then repeats its work in the process: the same layout and table go through
// fill_layout_fields and compose_scene, and every file must match the picture made that way. The
// coloured files are compared by pixels, the --tag files byte for byte.
TEST_F(CliSeries, WritesOnePictureARowEqualToTheFilledLayout)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", PRICES);
    const CliRun r = cli({"render", layout, "--data", data, "-o", path("tag-{row}.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    // This call also covers two spellings: --data=FILE with an equals sign, and a name with {row}
    // twice, which gives bw-1-1.png, bw-2-2.png and bw-3-3.png.
    const CliRun bw = cli({"render", layout, "--data=" + data, "--tag", "-o", path("bw-{row}-{row}.png")});
    ASSERT_EQ(bw.code, 0) << bw.err;
    // Three rows from each of two calls make six pictures.
    EXPECT_EQ(pictures(dir_).size(), 6u);

    const ObjectStore store = store_from_document(read_layout_file(layout));
    const DataTable table = read_data_table(data);
    // The quoted name of the second row holds a line break, so the four lines after the header are
    // three rows. A reader splitting at every line end would fail here.
    ASSERT_EQ(table.rows.size(), 3u);
    // Empty in the first pass, so rows 2 and 3 are each compared with the row before. Without that
    // check a program drawing one row three times would be caught by the expected picture alone.
    std::optional<RgbImage> previous;
    for (std::size_t row = 0; row < 3; ++row) {
        const std::string n = std::to_string(row + 1);
        SCOPED_TRACE("row " + n);
        // Rows are counted from 0 here but from 1 in the file names: row 0 belongs to tag-1.png.
        const RgbImage expected = compose_scene(fill_layout_fields(store, table, row));
        const auto png = decode_rgb(read_file_text(path("tag-" + n + ".png"), 1 << 24));
        ASSERT_TRUE(png);
        EXPECT_EQ(*png, expected);
        EXPECT_EQ(read_file_text(path("bw-" + n + "-" + n + ".png"), 1 << 24), encode_tag_png(expected));
        // Each row draws its own values.
        if (previous) {
            EXPECT_NE(*previous, expected);
        }
        previous = expected;
    }
}

// Faults of the whole table end the call with code 1 before the first row is drawn, unlike a fault
// in a single row, which leaves the pictures of earlier rows in place.
TEST_F(CliSeries, AFieldWithoutAColumnFailsBeforeAnyFileIsWritten)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", "Artikel;Preis;Nummer\nK\xE4se;3,99;A-17\n");
    const CliRun r = cli({"render", layout, "--data", data, "-o", path("tag-{row}.png")});
    EXPECT_EQ(r.code, 1);
    // Nr stands in both the QR code and the barcode but is named once. The field written {{ Preis
    // }} with blanks finds its column, and {{{{x}} in the same text is not reported as a field.
    EXPECT_EQ(r.err, "Das Feld {{Nr}} hat keine Spalte in der Tabelle (Spalten: Artikel, Preis, Nummer)\n");
    EXPECT_TRUE(pictures(dir_).empty());

    const CliRun bad = cli({"render", layout, "--data", write("kaputt.csv", "Artikel;Preis;Nr\n1;2\n"), "-o",
                            path("tag-{row}.png")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "Die Tabelle konnte nicht gelesen werden: Zeile 2 der Datei: Anzahl der Felder 2, in der "
                       "Kopfzeile 3\n");
    EXPECT_TRUE(pictures(dir_).empty());
}

// Rows are drawn and written one after the other. Row 1 is already on disk when row 2 fails, and
// the call ends there, so row 3 gets no file although its value could be encoded.
TEST_F(CliSeries, ARowThatCannotBeDrawnStopsBeforeItsFile)
{
    // Code 39 has no "@": row 2 fails in the encoder.
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", "Artikel,Preis,Nr\nA,1,X-1\nB,2,mail@x\nC,3,X-3\n");
    const CliRun r = cli({"render", layout, "--data", data, "-o", path("tag-{row}.png")});
    EXPECT_EQ(r.code, 1);
    // rfind with position 0 tests for a prefix: the message must start with the row, while the
    // rest of the encoder's text stays open.
    EXPECT_EQ(r.err.rfind("Zeile 2: Export Fehler: Barcode 1 kann nicht gezeichnet werden: Der Barcode-Inhalt "
                          "enthält Zeichen",
                          0),
              0u)
        << r.err;
    EXPECT_TRUE(fs::exists(path("tag-1.png")));
    EXPECT_EQ(pictures(dir_).size(), 1u);
}

TEST_F(CliSeries, OutputNamesMustKeepTheRowsApart)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", PRICES);
    // Three rows cannot share one fixed file name, nor one picture stream on standard output. Both
    // are faults of the call and give code 2 with the hint at the help.
    for (const std::string& out : {path("tag.png"), std::string("-")}) {
        const CliRun r = cli({"render", layout, "--data", data, "-o", out});
        EXPECT_EQ(r.code, 2) << out;
        EXPECT_NE(r.err.find("\nMehr dazu: lumeva-cli render --help\n"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(pictures(dir_).empty());

    // A single row needs no {row}.
    const std::string one = write("eine.csv", "Artikel;Preis;Nr\nK\xE4se;3,99;A-17\n");
    ASSERT_EQ(cli({"render", layout, "--data", one, "-o", path("tag.png")}).code, 0);
    EXPECT_TRUE(fs::exists(path("tag.png")));
}

// Each case gets its own folder, named after the case, and lists the files it must hold with the
// row drawn in each. Chosen rows keep their number in the table: "4,1-2" gives c-1, c-2 and c-4,
// not c-3.
TEST_F(CliSeries, NamesFromTheRowAndItsValuesForTheChosenRows)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    // The names try the replacement of characters in file names: "../Brot" must become "__Brot"
    // and thus stay in the folder, and "-Milch" becomes "_Milch". The Windows-1252 umlauts must
    // arrive as UTF-8.
    const std::string data = write("preise.csv", "Artikel;Preis;Nr\nK\xE4se;3,99;A-17\n../Brot;1,49;B-2\n"
                                                 "-Milch;0,99;C-3\n\xC4pfel;2,49;D-4\n");
    const DataTable table = read_data_table(data);
    const ObjectStore store = store_from_document(read_layout_file(layout));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::size_t> files;  // name → 0-based row
    };
    const std::vector<Case> cases = {
        {"zero-padded row numbers", {"-o", "a-{row:03}.png"}, {{"a-001.png", 0}, {"a-002.png", 1}, {"a-003.png", 2},
                                                              {"a-004.png", 3}}},
        {"a column's value made safe", {"-o", "b-{Artikel}.png"},
         {{"b-Käse.png", 0}, {"b-__Brot.png", 1}, {"b-_Milch.png", 2}, {"b-Äpfel.png", 3}}},
        {"chosen rows", {"--rows", "4,1-2", "-o", "c-{row}-{Nr}.png"},
         {{"c-1-A-17.png", 0}, {"c-2-B-2.png", 1}, {"c-4-D-4.png", 3}}},
        {"one chosen row needs no placeholder", {"--rows", "3", "-o", "d.png"}, {{"d.png", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(dir_ / c.name);
        std::vector<std::string> args = {"render", layout, "--data", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The last argument of a case has to be the output name, since it is the one moved into
        // the folder of the case.
        args.back() = (dir_ / c.name / args.back()).string();
        const CliRun r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        // Checked both ways: a file that is not in the map fails the lookup, and a missing one
        // makes the count too small.
        std::size_t found = 0;
        for (const auto& e : fs::directory_iterator(dir_ / c.name)) {
            ++found;
            const auto at = c.files.find(e.path().filename().string());
            ASSERT_NE(at, c.files.end()) << e.path();
            const auto png = decode_rgb(read_file_text(e.path(), 1 << 24));
            ASSERT_TRUE(png);
            EXPECT_EQ(*png, compose_scene(fill_layout_fields(store, table, at->second))) << e.path();
        }
        EXPECT_EQ(found, c.files.size());
    }
}

TEST_F(CliSeries, NamesThatDoNotKeepTheRowsApartAreRefusedBeforeAnyFile)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    // Rows 1 and 2 share the number A-17 but differ in price, so the same table can give a clash
    // or separate names, depending on the column chosen.
    const std::string data = write("preise.csv", "Artikel;Preis;Nr\nK\xE4se;3,99;A-17\nBrot;1,49;A-17\nMilch;1;A/17\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // A clash that comes from the values of the table gives code 1, a call that is wrong in itself
    // gives code 2. The "2 Zeilen" of the second case are the chosen rows, not the three of the
    // table.
    const std::vector<Case> cases = {
        {{"-o", path("{Nr}.png")}, 1,
         "Zeile 1 und Zeile 2 bekämen dieselbe Datei „" + path("A-17.png") + "“; nichts geschrieben\n"},
        {{"--rows", "1,2", "-o", path("x.png")}, 2,
         "2 Zeilen: Der Name der Ausgabe braucht {row} oder eine {Spalte}, damit jede Zeile ihre Datei bekommt (-o "
         "'tag-{row}.png')\nMehr dazu: lumeva-cli render --help\n"},
        {{"-o", path("{Name}.png")}, 2,
         "{Name} im Namen der Ausgabe ist weder {row} noch eine Spalte der Tabelle (Spalten: Artikel, Preis, "
         "Nr)\nMehr dazu: lumeva-cli render --help\n"},
        {{"--rows", "5", "-o", path("{row}.png")}, 2,
         "--rows: Die Tabelle hat keine Zeile 5 (Zeilen 1 bis 3)\nMehr dazu: lumeva-cli render --help\n"},
        // Last: it writes.
        {{"--rows", "1,3", "-o", path("{Preis}.png")}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args = {"render", layout, "--data", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        // The folder is shared by all cases, so a picture left by one refused call would also fail
        // the cases after it.
        if (c.code != 0) {
            EXPECT_TRUE(pictures(dir_).empty());
        }
    }
    EXPECT_EQ(pictures(dir_).size(), 2u);  // 3,99.png and 1.png of the call that passes
    const CliRun no_table = cli({"render", layout, "--rows", "1", "-o", path("x.png")});
    EXPECT_EQ(no_table.code, 2);
    EXPECT_EQ(no_table.err, "--rows wählt Zeilen der Tabelle: nur mit --data\nMehr dazu: lumeva-cli render --help\n");
}
