// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

using namespace lumeva;

namespace {

using test::CliRun;

using CliRowCheck = test::NoServiceFolder;

// A price tag: article, price in euros and the EAN from the table.
const char* PRICE_TAG = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 2, "text": "{{Artikel}}", "font_size": 22},
  {"type": "text", "x": 4, "y": 30, "text": "{{Preis:€}}", "font_size": 22},
  {"type": "barcode", "x": 130, "y": 40, "width": 150, "height": 60, "content": "{{EAN}}", "barcode_type": "EAN13"}
]})";

// The rows a shop's spreadsheet gives, saved as Windows-1252 CSV (\x80 is €,
// \xE4 is ä): short and long names, prices from 0,99 to 1.299,00, an empty EAN,
// a scientific one, one that is no number where the format wants one and a
// wrong check digit.
const char* PRICES = "Artikel;Preis;EAN\r\n"
                     "Brot;0,99;4006381333931\r\n"
                     "Bio-Vollkornbrot mit Sonnenblumenkernen;2,49 \x80;4006381333931\r\n"
                     "K\xE4se;1.299,00;4,00699E+12\r\n"
                     "Milch;gratis;4006381333931\r\n"
                     "Ei;1,99;\r\n"
                     "Wurst;12,50;4006381333932\r\n"
                     "Tee;1299;4006381333931\r\n";

TEST_F(CliRowCheck, CheckDataNamesEveryFaultOfEveryRowOneALine)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", PRICES);
    const CliRun r = cli({"check", layout, "--data", data});
    EXPECT_EQ(r.code, 1) << r.err;
    const std::regex expected(
        "Zeile 2: „Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über den Rand\n"
        "Zeile 3: „4,00699E\\+12“ in der Spalte „EAN“ hat die Tabellenkalkulation als Zahl in wissenschaftlicher "
        "Schreibweise gespeichert: [^\n]*als Text formatieren[^\n]*\n"
        "Zeile 4: „gratis“ in der Spalte „Preis“ ist keine Zahl \\(Format €\\)\n"
        "Zeile 5: Barcode 1 hat keinen Inhalt: die Spalte „EAN“ ist leer\n"
        "Zeile 6: Prüfziffer falsch: 4006381333932[^\n]*\n");
    EXPECT_TRUE(std::regex_match(r.out, expected)) << r.out;
    EXPECT_EQ(r.err, "Geprüfte Zeilen: 7, Befunde: 5, Zeilen mit Befunden: 5.\n");

    // --rows checks only those rows; clean rows pass.
    const CliRun clean = cli({"check", layout, "--data", data, "--rows", "1,7"});
    EXPECT_EQ(clean.code, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, "Geprüfte Zeilen: 2, keine Befunde.\n");
    const CliRun some = cli({"check", layout, "--data", data, "--rows", "4-5"});
    EXPECT_EQ(some.code, 1);
    EXPECT_EQ(some.out.rfind("Zeile 4: ", 0), 0u) << some.out;
    EXPECT_NE(some.out.find("\nZeile 5: "), std::string::npos) << some.out;
    EXPECT_EQ(some.out.find("Zeile 2"), std::string::npos) << some.out;
}

// The lines of the output that name a text not fitting its box.
std::string box_findings(const std::string& out)
{
    std::string found;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        const std::string line = out.substr(start, end - start);
        if (line.find("über seine Box") != std::string::npos) found += line + "\n";
        start = end + 1;
    }
    return found;
}

// The price right-aligned in a fixed box of 84 × 28: prices up to 12,50 € fit at
// 22 pixels, 1.299,00 € does not unless the text may shrink, nor does a long
// name in the article's box unless it may wrap (or shrink).
TEST_F(CliRowCheck, CheckDataNamesTheTextsThatDoNotFitTheirBox)
{
    struct Case {
        const char* article_fit;
        const char* price_fit;
        const char* expected;  // the box findings, a pattern
    };
    const Case cases[] = {
        {"none", "none",
         "Zeile 2: „Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über seine Box\n"
         "Zeile 3: „1.299,00 €“ ragt [0-9]+ px über seine Box\n"
         "Zeile 7: „1.299,00 €“ ragt [0-9]+ px über seine Box\n"},
        {"wrap", "none",
         "Zeile 3: „1.299,00 €“ ragt [0-9]+ px über seine Box\n"
         "Zeile 7: „1.299,00 €“ ragt [0-9]+ px über seine Box\n"},
        {"none", "shrink", "Zeile 2: „Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über seine Box\n"},
        {"shrink", "shrink", ""},
    };
    const std::string data = write("preise.csv", PRICES);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.article_fit) + " " + c.price_fit);
        const std::string layout = write("box.lumeva", std::string(R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 2, "text": "{{Artikel}}", "font_size": 22, "box_width": 120, "box_height": 48, "fit": ")") +
                                           c.article_fit + R"("},
  {"type": "text", "x": 4, "y": 60, "text": "{{Preis:€}}", "font_size": 22, "align": "right",
   "box_width": 84, "box_height": 28, "fit": ")" + c.price_fit + R"("},
  {"type": "barcode", "x": 130, "y": 40, "width": 150, "height": 60, "content": "{{EAN}}", "barcode_type": "EAN13"}
]})");
        const CliRun r = cli({"check", layout, "--data", data});
        EXPECT_EQ(r.code, 1) << r.err;  // the other faults of the table stay
        EXPECT_TRUE(std::regex_match(box_findings(r.out), std::regex(c.expected))) << r.out;
    }
}

TEST_F(CliRowCheck, FieldsWithoutAColumnAreNamedOnceAndBadOptionsAreUsageErrors)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("artikel.csv", "Artikel;EAN\nBrot;4006381333931\nEi;4006381333931\n");
    const CliRun r = cli({"check", layout, "--data", data});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "Das Feld {{Preis}} hat keine Spalte in der Tabelle (Spalten: Artikel, EAN)\n");

    EXPECT_EQ(cli({"check", layout, "--rows", "1"}).code, 2);
    EXPECT_EQ(cli({"check", layout, "--data", data, "--rows", "9"}).code, 2);
}

TEST_F(CliRowCheck, SeriesStopsWithTheFindingsBeforeAnyReaderAndForceWritesAnyway)
{
    const std::string layout = write("preis.lumeva", PRICE_TAG);
    const std::string data = write("preise.csv", PRICES);
    const CliRun series = cli({"series", layout, data});
    EXPECT_EQ(series.code, 1);
    EXPECT_EQ(series.err.find("Zeile 1"), std::string::npos) << series.err;
    EXPECT_NE(series.err.find("Zeile 3: „4,00699E+12“ in der Spalte „EAN“"), std::string::npos) << series.err;
    EXPECT_NE(series.err.find("Zeile 5: Barcode 1 hat keinen Inhalt"), std::string::npos) << series.err;
    EXPECT_NE(series.err.find("\nNichts geschrieben; --force schreibt trotzdem.\n"), std::string::npos) << series.err;
    EXPECT_EQ(series.err.find("PC/SC"), std::string::npos) << series.err;

    // With --force the findings are told and the series goes on to the reader.
    const CliRun forced = cli({"series", layout, data, "--force"});
    EXPECT_EQ(forced.code, 1);
    EXPECT_NE(forced.err.find("Zeile 4: „gratis“ in der Spalte „Preis“ ist keine Zahl"), std::string::npos)
        << forced.err;
    EXPECT_NE(forced.err.find("Der PC/SC-Dienst läuft nicht"), std::string::npos) << forced.err;
}

TEST_F(CliRowCheck, CountFillsTheRunningNumberWithoutATable)
{
    // The number written with 24 digits runs off the tag in every row, which
    // shows what {{n}} was filled with before any reader is asked.
    const std::string layout = write("nummer.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "text", "x": 200, "y": 40, "text": "{{n:000000000000000000000000}}", "font_size": 22}
    ]})");
    const CliRun r = cli({"series", layout, "--count", "98-100"});
    EXPECT_EQ(r.code, 1);
    const std::regex expected("Zeile 1: „000000000000000000000098“ ragt [0-9]+ px über den Rand\n"
                              "Zeile 2: „000000000000000000000099“ ragt [0-9]+ px über den Rand\n"
                              "Zeile 3: „000000000000000000000100“ ragt [0-9]+ px über den Rand\n"
                              "Nichts geschrieben; --force schreibt trotzdem.\n");
    EXPECT_TRUE(std::regex_match(r.err, expected)) << r.err;

    // A number that fits goes on to the reader.
    const std::string fits = write("kurz.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "text", "x": 10, "y": 10, "text": "Nr. {{n:0000}}, {{heute:TT.MM.JJ}}", "font_size": 14}
    ]})");
    const CliRun ok = cli({"series", fits, "--count", "5"});
    EXPECT_NE(ok.err.find("Der PC/SC-Dienst läuft nicht"), std::string::npos) << ok.err;

    for (const char* bad : {"5-3", "x", "1-", "1-200000", "-5"}) {
        SCOPED_TRACE(bad);
        const CliRun refused = cli({"series", fits, "--count", bad});
        EXPECT_EQ(refused.code, 2) << refused.err;
        EXPECT_NE(refused.err.find("--count"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(cli({"series", fits, write("t.csv", "n\n1\n"), "--count", "1-3"}).code, 2);
}

}  // namespace
