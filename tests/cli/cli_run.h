// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs lumeva-cli as a child process for the CLI tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lumeva::test {

struct CliRun {
    int code = -1;  // the exit code; -1 when the tool ended by a signal
    std::string out;
    std::string err;
};

// Where the child's stdout goes.
enum class CliStdout { captured, full_device, closed };

struct CliStart {
    CliStdout out = CliStdout::captured;
    std::filesystem::path cwd;  // the child's working folder; empty: the test's
    bool remove_cwd = false;    // the child removes cwd before it starts the tool
    // Environment changes for the child: a value sets the variable, none unsets it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // The bytes the child reads on stdin; none: stdin stays the test's.
    std::optional<std::string> in;
};

// Runs the tool with args; stdout and stderr are captured in files in capture_dir.
CliRun run_cli(const std::filesystem::path& capture_dir, const std::vector<std::string>& args, const CliStart& start = {});

// A temporary folder per test, removed afterwards whatever the outcome; the
// tool's captured output lives in it too.
class CliFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumeva-cli-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    CliRun cli(const std::vector<std::string>& args, const CliStart& start = {}) { return run_cli(dir_, args, start); }

    std::filesystem::path dir_;
};

// A CliFolder whose tool talks to a PC/SC service socket in the folder, where no
// service listens: a send or series that goes on to the readers says "Der
// PC/SC-Dienst läuft nicht (pcscd)", and the machine's pcscd stays untouched.
class NoServiceFolder : public CliFolder {
protected:
    void SetUp() override
    {
        CliFolder::SetUp();
        if (const char* old = std::getenv("PCSCLITE_CSOCK_NAME")) old_socket_ = old;
        ::setenv("PCSCLITE_CSOCK_NAME", path("no-service.comm").c_str(), 1);
    }
    void TearDown() override
    {
        if (old_socket_) ::setenv("PCSCLITE_CSOCK_NAME", old_socket_->c_str(), 1);
        else ::unsetenv("PCSCLITE_CSOCK_NAME");
        CliFolder::TearDown();
    }

private:
    std::optional<std::string> old_socket_;
};

}  // namespace lumeva::test
