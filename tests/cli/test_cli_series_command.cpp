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

const char* BADGE = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 4, "text": "{{Name}}", "font_size": 30}
]})";

TEST_F(SeriesCommand, WrongCallsAreRefusedWithTheUsage)
{
    const std::string layout = write("badge.lumeva", BADGE);
    const std::string data = write("names.csv", "Name\nKäse\nBrot\nÄpfel\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{layout}, "Eine Layout-Datei und eine Tabelle erwartet"},
        {{layout, data, "--reader", "R", "--all-readers"}, "--reader und --all-readers schließen einander aus"},
        {{layout, data, "--from", "0"}, "--from braucht eine Zeile von 1 bis 3, nicht „0“"},
        {{layout, data, "--from", "4"}, "--from braucht eine Zeile von 1 bis 3, nicht „4“"},
        {{layout, data, "--from", "-1"}, "--from braucht eine Zeile von 1 bis 3, nicht „-1“"},
        {{layout, data, "--from", "2x"}, "--from braucht eine Zeile von 1 bis 3, nicht „2x“"},
        {{layout, data, "--from", "99999999999999999999"},
         "--from braucht eine Zeile von 1 bis 3, nicht „99999999999999999999“"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> args = {"series"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        SCOPED_TRACE(k.message);
        const test::CliRun r = cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), k.message);
        EXPECT_NE(r.err.find("Aufruf: lumeva-cli series"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(SeriesCommand, ResultsLogIsExtendedAndReadsBackAsATable)
{
    const std::string path = this->path("results.csv");
    {
        cli::ResultsLog log(path);
        log.add(1, "Virtual PCD 00 00", true, 3.66, "");
        log.add(2, "Reader, \"links\"", false, 0.04, "Card was removed.\nZweite Zeile");
    }
    {
        // A second run extends the file without a second header.
        cli::ResultsLog log(path);
        log.add(2, "Virtual PCD 00 01", true, 12.25, "");
    }
    const DataTable table = read_data_table(path);
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Zeile", "Reader", "Ergebnis", "Zeit", "Sekunden", "Meldung"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0][0], "1");
    EXPECT_EQ(table.rows[0][2], "geschrieben");
    EXPECT_EQ(table.rows[0][4], "3.7");
    EXPECT_EQ(table.rows[1][1], "Reader, \"links\"");
    EXPECT_EQ(table.rows[1][2], "fehlgeschlagen");
    EXPECT_EQ(table.rows[1][4], "0.0");
    EXPECT_EQ(table.rows[1][5], "Card was removed.\nZweite Zeile");
    EXPECT_EQ(table.rows[2][1], "Virtual PCD 00 01");
    EXPECT_EQ(table.rows[2][4], "12.3");
    for (const auto& row : table.rows) {
        EXPECT_EQ(row[3].size(), 20u) << row[3];  // 2026-12-21T04:30:12Z
        EXPECT_EQ(row[3].back(), 'Z');
    }

    try {
        cli::ResultsLog folder(dir_.string());
        ADD_FAILURE() << "a folder opened as the log";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("Das Protokoll " + dir_.string() + " kann nicht geschrieben werden"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SeriesCommand, ResultsLogFollowsALinkInASharedFolderOnlyForItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a link to another user";
    const std::string earlier = write("earlier.csv", "Zeile,Reader,Ergebnis,Zeit,Sekunden,Meldung\n");
    ASSERT_EQ(::chmod(earlier.c_str(), 0600), 0);
    // A sticky folder anyone may write to, with a link of this user and one of nobody.
    const std::filesystem::path shared = dir_ / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(earlier, shared / "own.csv");
    std::filesystem::create_symlink(earlier, shared / "planted.csv");
    ASSERT_EQ(::lchown((shared / "planted.csv").c_str(), 65534, static_cast<gid_t>(-1)), 0);

    try {
        cli::ResultsLog log((shared / "planted.csv").string());
        ADD_FAILURE() << "the planted link was followed";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("planted.csv“ kann nicht gespeichert werden: Die symbolische Verknüpfung"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(read_file_text(earlier, 1 << 20), "Zeile,Reader,Ergebnis,Zeit,Sekunden,Meldung\n");
    {
        cli::ResultsLog log((shared / "own.csv").string());
        log.add(1, "R", true, 1, "");
    }
    EXPECT_EQ(read_data_table(earlier).rows.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(shared / "own.csv"));
}

}  // namespace
