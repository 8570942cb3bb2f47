// SPDX-License-Identifier: GPL-3.0-or-later
// The tool speaks the system's language: English catalogues unless it is German.
#include "cli_run.h"

#include <gtest/gtest.h>

using namespace lumeva;

namespace {

using test::CliRun;
using test::CliStart;
using CliLanguage = test::CliFolder;

// Runs the same four render calls under an English and a German locale and compares the texts word
// for word. One asks for help, two fail on their table and one names an unknown format. The exit
// codes must not depend on the language: 0 for help, 1 for a bad table, 2 for a wrong command
// line.
const char* LAYOUT = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 4, "text": "{{Artikel}} {{Nr}}"}]})";

CliStart in_locale(const char* locale)
{
    CliStart start;
    start.env = {{"LC_ALL", locale}, {"LANGUAGE", std::nullopt}, {"LC_MESSAGES", std::nullopt},
                 {"LANG", std::nullopt}};
    return start;
}

}  // namespace

TEST_F(CliLanguage, EnglishSystemGetsEnglishHelpAndMessagesGermanGetsGerman)
{
    const std::string layout = write("tag.lumeva", LAYOUT);
    // \xE4 is "ä" in Latin-1 and not valid UTF-8, so the table reader has to cope with that
    // encoding too. The escape ends before the "s", which is no hex digit. The column Nr, which
    // the layout needs, is left out.
    const std::string no_column = write("a.csv", "Artikel;Preis\nK\xE4se;3,99\n");
    const std::string short_row = write("b.csv", "Artikel;Nr\nK\xE4se\n");
    struct Case {
        const char* locale;
        const char* help;
        const char* missing_column;
        const char* bad_row;
        const char* wrong_format;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "Usage: lumeva-cli render LAYOUT -o OUTPUT.png|OUTPUT.pbm",
         "The field {{Nr}} has no column in the table (columns: Artikel, Preis)\n",
         "The table could not be read: Line 2 of the file has 1 field(s); the header line has 2\n",
         "Unknown format “gif”: --format knows png and pbm\nMore: lumeva-cli render --help\n"},
        {"de_DE.UTF-8", "Aufruf: lumeva-cli render LAYOUT -o AUSGABE.png|AUSGABE.pbm",
         "Das Feld {{Nr}} hat keine Spalte in der Tabelle (Spalten: Artikel, Preis)\n",
         "Die Tabelle konnte nicht gelesen werden: Zeile 2 der Datei: Anzahl der Felder 1, in der Kopfzeile 2\n",
         "Unbekanntes Format „gif“: --format kennt png und pbm\nMehr dazu: lumeva-cli render --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const CliStart start = in_locale(c.locale);
        const CliRun help = cli({"render", "--help"}, start);
        EXPECT_EQ(help.code, 0);
        // Compares just the start, as the help text goes on after the usage line.
        EXPECT_EQ(help.out.rfind(c.help, 0), 0u) << help.out;

        const CliRun missing = cli({"render", layout, "--data", no_column, "-o", path("t-{row}.png")}, start);
        EXPECT_EQ(missing.code, 1);
        EXPECT_EQ(missing.err, c.missing_column);

        const CliRun bad = cli({"render", layout, "--data", short_row, "-o", path("t-{row}.png")}, start);
        EXPECT_EQ(bad.code, 1);
        EXPECT_EQ(bad.err, c.bad_row);

        const CliRun wrong = cli({"render", layout, "--format", "gif", "-o", "-"}, start);
        EXPECT_EQ(wrong.code, 2);
        EXPECT_EQ(wrong.err, c.wrong_format);
    }
}
