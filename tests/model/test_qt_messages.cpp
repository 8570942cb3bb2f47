// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a separate probe program and checks how it ends: a fatal message of the toolkit has to
// reach stderr and lead to exit code 1. run_probe hands back the raw wait status together with the
// stderr text, and the test decodes both for each set of arguments.
struct Outcome {
    int status;
    std::string err;
};

Outcome run_probe(const std::string& args)
{
    // The process id in the name keeps test processes that run at the same time from reading each
    // other's output.
    const auto err_file = std::filesystem::temp_directory_path() / ("lumeva-qt-fatal-" + std::to_string(::getpid()));
    const std::string command = std::string(LUMEVA_QT_FATAL_PROBE) + " " + args + " 2>" + err_file.string();
    const int status = std::system(command.c_str());
    std::ifstream in(err_file);
    Outcome o{status, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    std::filesystem::remove(err_file);
    return o;
}

}  // namespace

TEST(QtMessages, AFatalMessageIsPrintedAndEndsTheProgramWithExitCodeOne)
{
    const struct {
        const char* args;
        bool warning_shown;
    } cases[] = {{"", false}, {"--print-others", true}};
    for (const auto& c : cases) {
        const Outcome o = run_probe(c.args);
        // An exit code can be read from the status only after a normal exit, so a failure here
        // stops the test before WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(o.status)) << c.args << ": ended by a signal (abort)";
        EXPECT_EQ(WEXITSTATUS(o.status), 1) << c.args;
        EXPECT_NE(o.err.find("QFontDatabase: Must construct a QGuiApplication first"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("a warning of the toolkit") != std::string::npos, c.warning_shown) << o.err;
    }
}
