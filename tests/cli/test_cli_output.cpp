// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include "model/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace lumeva::test;
namespace fs = std::filesystem;

namespace {

using CliOutput = CliFolder;

// The tool is run with outputs that refuse the data: a name that cannot be used, a FIFO, a working
// folder that is gone, a stdout that is full or closed. The start options passed to cli() set up
// the stdout and the working folder of the run. Each failure must give a message and exit code 1,
// and a last test shows the matching case that succeeds.
const char* LAYOUT = R"({"format": "lumeva-layout", "objects": [{"type": "rect", "x": 10, "y": 10, "width": 50, "height": 20}]})";

}  // namespace

TEST_F(CliOutput, OutputThatCannotBeWrittenIsAMessageAndExitOne)
{
    const std::string layout = write("ok.lumeva", LAYOUT);
    // Opening a FIFO for writing normally waits until someone reads it. No one does here, so a
    // tool that simply opened the output could hang.
    ASSERT_EQ(::mkfifo(path("fifo.png").c_str(), 0644), 0);
    fs::create_directory(dir_ / "gone");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CliStart start;
        // Only a part, because the text of a system error can follow it.
        std::string message;  // a part of stderr
    };
    // Cases with a full or closed stdout cover a picture, raw bits, a layout, boxes and the help
    // text, so a lost write is noticed for each kind of output.
    const std::vector<Case> cases = {
        {"empty output name", {"normalize", layout, "-o", ""}, {},
         "Layout konnte nicht gespeichert werden: Kein Dateiname angegeben"},
        {"relative output in a removed working folder", {"normalize", layout, "-o", "out.lumeva"},
         {CliStdout::captured, dir_ / "gone", true, {}, {}},
         "Layout konnte nicht gespeichert werden: Im Arbeitsordner kann keine Datei angelegt werden: "},
        {"output to a FIFO", {"render", layout, "-o", path("fifo.png")}, {}, "keine gewöhnliche Datei"},
        {"PNG to a full stdout", {"render", layout, "-o", "-"}, {CliStdout::full_device, {}, false, {}, {}},
         "Export Fehler: Die Standardausgabe konnte nicht geschrieben werden: Kein Speicherplatz mehr frei"},
        {"bitmap to a closed stdout", {"bitmap", layout, "-o", "-"}, {CliStdout::closed, {}, false, {}, {}},
         "Die Standardausgabe konnte nicht geschrieben werden: Die Ausgabe ist geschlossen"},
        {"layout to a closed stdout", {"normalize", layout, "-o", "-"}, {CliStdout::closed, {}, false, {}, {}},
         "Die Standardausgabe konnte nicht geschrieben werden"},
        {"boxes to a full stdout", {"boxes", layout}, {CliStdout::full_device, {}, false, {}, {}},
         "Die Standardausgabe konnte nicht geschrieben werden"},
        {"help to a full stdout", {"--help"}, {CliStdout::full_device, {}, false, {}, {}},
         "Die Standardausgabe konnte nicht geschrieben werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = cli(c.args, c.start);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_TRUE(r.out.empty());
    }
    struct stat st{};
    // The refusal must leave the FIFO in place. A tool that saved to a temporary file and renamed
    // it would have put a regular file here. lstat looks at the entry without opening it.
    ASSERT_EQ(::lstat(path("fifo.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Shows that the folder really was removed, so that case did test a missing working folder.
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(CliOutput, RelativeOutputIsSavedInTheWorkingFolder)
{
    const std::string layout = write("ok.lumeva", LAYOUT);
    fs::create_directory(dir_ / "work");
    // The layout is given by its full path, so only the output name depends on the working folder.
    const CliRun r = cli({"normalize", layout, "-o", "out.lumeva"}, {CliStdout::captured, dir_ / "work", false, {}, {}});
    ASSERT_EQ(r.code, 0) << r.err;
    const CliRun direct = cli({"normalize", layout, "-o", "-"});
    // The same command writing to stdout gives the expected content.
    EXPECT_EQ(lumeva::read_file_text(dir_ / "work" / "out.lumeva", 1 << 20), direct.out);
}
