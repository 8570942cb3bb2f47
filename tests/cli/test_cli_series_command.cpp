// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-cli series without a reader: the calls refused before any reader is
// asked, and the results log it appends to.
#include "cli_run.h"

#include "cli/results_log.h"
#include "model/data_table.h"
#include "model/errors.h"
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumeva;

namespace {

using SeriesCommand = test::CliFolder;

// One field, Name, which is the one column of the table in the next test. Layout and table fit
// together, so a refusal there comes from the options.
const char* BADGE = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 4, "text": "{{Name}}", "font_size": 30}
]})";

// Each case is a call that must end with code 2. The error text is compared as a whole, so a
// further line, such as one about a reader, would fail the test.
TEST_F(SeriesCommand, WrongCallsAreRefusedWithTheUsage)
{
    const std::string layout = write("badge.lumeva", BADGE);
    // Three data rows, which is where the "1 bis 3" in the messages comes from.
    const std::string data = write("names.csv", "Name\nKäse\nBrot\nÄpfel\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The values for --from stand at the edges: 0 and 4 lie just outside the rows, "2x" would pass
    // as 2 if parsing stopped at the first letter, and the twenty nines exceed 64 bits and must
    // not wrap into a valid row. "-1" has to be taken as the value of --from, not as an option of
    // its own. For "2,x" the message names just the part that is wrong.
    const std::vector<Case> cases = {
        {{layout}, "Eine Layout-Datei und eine Tabelle erwartet"},
        {{layout, data, "--reader", "R", "--all-readers"}, "--reader und --all-readers schließen einander aus"},
        {{layout, data, "--from", "0"}, "--from braucht eine Zeile von 1 bis 3, nicht „0“"},
        {{layout, data, "--from", "4"}, "--from braucht eine Zeile von 1 bis 3, nicht „4“"},
        {{layout, data, "--from", "-1"}, "--from braucht eine Zeile von 1 bis 3, nicht „-1“"},
        {{layout, data, "--from", "2x"}, "--from braucht eine Zeile von 1 bis 3, nicht „2x“"},
        {{layout, data, "--from", "99999999999999999999"},
         "--from braucht eine Zeile von 1 bis 3, nicht „99999999999999999999“"},
        {{layout, data, "--from", "2", "--rows", "1"}, "--from und --rows schließen einander aus"},
        {{layout, data, "--rows", "2-4"}, "--rows: Die Tabelle hat keine Zeile 4 (Zeilen 1 bis 3)"},
        {{layout, data, "--rows", "2,x"}, "--rows braucht Zeilen wie 7,12,30-35, nicht „x“"},
        {{layout, data, "--log-columns", "Name"}, "--log-columns braucht --log DATEI"},
        {{layout, data, "--log", path("log.csv"), "--log-columns", "Name,EAN"},
         "--log-columns: Die Tabelle hat keine Spalte „EAN“ (Spalten: Name)"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> args = {"series"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        SCOPED_TRACE(k.message);
        const test::CliRun r = cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, k.message + "\nMehr dazu: lumeva-cli series --help\n");
        EXPECT_EQ(r.out, "");
    }
}

// Writes the log in two runs and reads it back with the table reader of the program, so quoting is
// tested by what comes out and not by the raw text. Then it tries to open logs whose header does
// not match.
TEST_F(SeriesCommand, ResultsLogIsExtendedAndReadsBackAsATable)
{
    const std::string path = this->path("results.csv");
    const std::vector<std::string> extra = {"EAN", "Artikel"};
    {
        // The extra values of each line are given in the order of the extra column names, here EAN
        // and then Artikel. The inner block ends the life of this log before the next one opens
        // the same file.
        cli::ResultsLog log(path, extra);
        log.add(1, "Virtual PCD 00 00", true, 3.66, "", {"4006989353720", "Käse"});
        // Holds what a CSV field must quote or keep intact: a comma, double quotes, a line break
        // and a semicolon. 0.44 seconds are written as 0.4.
        log.add(2, "Reader, \"links\"", false, 0.44, "Card was removed.\nZweite Zeile", {"400", "Brot; 6 St."});
    }
    {
        // A second run extends the file without a second header.
        cli::ResultsLog log(path, extra);
        log.add(2, "Virtual PCD 00 01", true, 12.25, "", {"400", "Brot, 6 St."});
    }
    const DataTable table = read_data_table(path);
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"row", "reader", "result", "time", "seconds", "message", "EAN", "Artikel"}));
    ASSERT_EQ(table.rows.size(), 3u);
    // The time comes from the clock, so the row is compared with its own value here; the loop
    // below checks its form.
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "Virtual PCD 00 00", "written", table.rows[0][3], "3.7", "",
                                                       "4006989353720", "Käse"}));
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"2", "Reader, \"links\"", "failed", table.rows[1][3], "0.4",
                                                       "Card was removed.\nZweite Zeile", "400", "Brot; 6 St."}));
    EXPECT_EQ(table.rows[2][1], "Virtual PCD 00 01");
    // 12.25 has an exact binary value, so this is a true tie: the log rounds it up to 12.3, where
    // rounding halves to even would give 12.2.
    EXPECT_EQ(table.rows[2][4], "12.3");
    EXPECT_EQ(table.rows[2][7], "Brot, 6 St.");
    for (const auto& row : table.rows) {
        EXPECT_EQ(row[3].size(), 20u) << row[3];  // 2026-12-21T04:30:12Z
        EXPECT_EQ(row[3].back(), 'Z');
    }

    // A log of other columns (an older one, or one without the extra columns) is
    // not extended: its lines would not match.
    const std::string before = read_file_text(path, 1 << 20);
    const std::string older = write("older.csv", "Zeile,Reader,Ergebnis,Zeit,Sekunden,Meldung\n1,R,geschrieben,x,1.0,\n");
    // Against the header with EAN and Artikel these are: no extra columns, the first one alone,
    // and one too many. A header that merely starts the same is not enough. The fourth file has
    // the six fixed columns under other names.
    for (const auto& [file, columns] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {path, {}}, {path, {"EAN"}}, {path, {"EAN", "Artikel", "Preis"}}, {older, {}}}) {
        const std::string text = read_file_text(file, 1 << 20);
        try {
            cli::ResultsLog log(file, columns);
            // Reached if the constructor did not throw; the refusal has to come on opening, before
            // a line is added.
            ADD_FAILURE() << "a log of other columns opened: " << file << " " << columns.size();
        } catch (const LumevaError& e) {
            EXPECT_NE(std::string(e.what()).find("hat andere Spalten als row,reader,result,time,seconds,message"),
                      std::string::npos)
                << e.what();
        }
        // A refused log must be left byte for byte as it was, so the header is compared before
        // anything is written.
        EXPECT_EQ(read_file_text(file, 1 << 20), text);
    }
    EXPECT_EQ(read_file_text(path, 1 << 20), before);

    try {
        cli::ResultsLog folder(dir_.string());
        ADD_FAILURE() << "a folder opened as the log";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("Das Protokoll " + dir_.string() + " kann nicht geschrieben werden"),
                  std::string::npos)
            << e.what();
    }
}

// The same target is reached through two links in one folder, and the owner of the link decides:
// the foreign one is refused, the own one is followed.
TEST_F(SeriesCommand, ResultsLogFollowsALinkInASharedFolderOnlyForItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a link to another user";
    // The header is the one a log without extra columns expects, so the refusal below cannot come
    // from the columns.
    const std::string earlier = write("earlier.csv", "row,reader,result,time,seconds,message\n");
    ASSERT_EQ(::chmod(earlier.c_str(), 0600), 0);
    // A sticky folder anyone may write to, with a link of this user and one of nobody.
    const std::filesystem::path shared = dir_ / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(earlier, shared / "own.csv");
    std::filesystem::create_symlink(earlier, shared / "planted.csv");
    // lchown changes the link itself and not the file it points to; a group of -1 leaves the group
    // as it is.
    ASSERT_EQ(::lchown((shared / "planted.csv").c_str(), 65534, static_cast<gid_t>(-1)), 0);

    try {
        cli::ResultsLog log((shared / "planted.csv").string());
        ADD_FAILURE() << "the planted link was followed";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("planted.csv“ kann nicht gespeichert werden: Die symbolische Verknüpfung"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(read_file_text(earlier, 1 << 20), "row,reader,result,time,seconds,message\n");
    {
        cli::ResultsLog log((shared / "own.csv").string());
        log.add(1, "R", true, 1, "");
    }
    EXPECT_EQ(read_data_table(earlier).rows.size(), 1u);
    // The row must go into the target with the link still in place. Saving by renaming a new file
    // over the name would have replaced the link.
    EXPECT_TRUE(std::filesystem::is_symlink(shared / "own.csv"));
}

}  // namespace
