// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-cli update and tags without a reader: the calls refused before any
// register is opened, and a register that is not there.
#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace lumeva;

namespace {

namespace fs = std::filesystem;

using RegisterCommands = test::CliFolder;

// Both tests check that a register file is not created by accident. Calls that are wrong in
// themselves end with 2 and a hint to the command's help, and a well formed call for a register
// that does not exist ends with 1. After each run the file must still be absent.
const char* SHELF = R"({"format": "lumeva-layout", "objects": [
  {"type": "text", "x": 4, "y": 4, "text": "{{Name}} {{Preis}}", "font_size": 30}
]})";

TEST_F(RegisterCommands, WrongCallsAreRefusedBeforeAnyRegisterIsOpened)
{
    // The layout and the table exist and fit each other, so a refusal comes from the arguments
    // alone.
    const std::string layout = write("regal.lumeva", SHELF);
    const std::string data = write("preise.csv", "EAN;Name;Preis\n4001;Käse;2,99\n");
    const std::string reg = path("register.sqlite");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The claim times 0 and 3601 lie just outside the range of 1 to 3600, and "5s" starts with a
    // valid number but has something after it. The layout may not come from stdin in either
    // command, as the register keeps its path. Without --stale, tags takes no file at all.
    const std::vector<Case> cases = {
        {{"update", layout, "--register", reg}, "Eine Layout-Datei und eine Tabelle erwartet"},
        {{"update", layout, data, "--register", reg, "--reader", "R", "--all-readers"},
         "--reader und --all-readers schließen einander aus"},
        {{"update", "-", data, "--register", reg},
         "Das Register braucht eine Layout-Datei, nicht die Standardeingabe: es hält den Pfad des Layouts fest"},
        {{"update", layout, data, "--register", reg, "--claim-seconds", "0"},
         "--claim-seconds braucht 1 bis 3600 Sekunden, nicht „0“"},
        {{"update", layout, data, "--register", reg, "--claim-seconds", "3601"},
         "--claim-seconds braucht 1 bis 3600 Sekunden, nicht „3601“"},
        {{"update", layout, data, "--register", reg, "--claim-seconds", "5s"},
         "--claim-seconds braucht 1 bis 3600 Sekunden, nicht „5s“"},
        {{"tags", "--register", reg, "--stale", layout}, "--stale braucht eine Layout-Datei und eine Tabelle"},
        {{"tags", "--register", reg, "--stale", "-", data},
         "Das Register braucht eine Layout-Datei, nicht die Standardeingabe: es hält den Pfad des Layouts fest"},
        {{"tags", "--register", reg, layout}, "Unerwartetes Argument: " + layout},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        const test::CliRun r = cli(k.args);
        EXPECT_EQ(r.code, 2);
        // The first argument is the command, so the hint must name the help of the command that
        // was called.
        EXPECT_EQ(r.err, k.message + "\nMehr dazu: lumeva-cli " + k.args[0] + " --help\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(reg));
    }
}

TEST_F(RegisterCommands, TagsOfARegisterThatIsNotThereAreRefusedWithoutMakingIt)
{
    // A mistyped name, and the default file of a user who never bound a tag.
    const std::string typo = path("regsiter.sqlite");
    // This folder is only named, not created, so its later existence could come only from the
    // tool.
    const fs::path data_home = dir_ / "data";
    const std::string default_file = (data_home / "lumeva" / "register.sqlite").string();
    struct Case {
        std::vector<std::string> args;
        std::string place;
    };
    const std::vector<Case> cases = {
        {{"tags", "--register", typo}, typo},
        {{"tags", "--json"}, default_file},
    };
    // Setting XDG_DATA_HOME moves the default register to data/lumeva/register.sqlite inside the
    // test's folder. The result then does not depend on a register the user running the tests may
    // have.
    test::CliStart start;
    start.env = {{"XDG_DATA_HOME", data_home.string()}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.place);
        const test::CliRun r = cli(k.args, start);
        // The call is correct and only the file is missing, hence 1 and not 2.
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Das Register " + k.place + " gibt es nicht; eine Serie mit --key legt es an"),
                  std::string::npos)
            << r.err;
        // With --json as well, stdout stays empty: a program reading it gets no list that could
        // pass for an empty register.
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(k.place));
    }
    // The parent folders must not be made either. Checking the file alone would miss an empty
    // folder left behind.
    EXPECT_FALSE(fs::exists(data_home));
}

}  // namespace
