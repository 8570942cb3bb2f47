// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real PC/SC stack for integration tests: pcscd with the virtual reader driver,
// the virtual tag, and the command line tool, each started as a child process and
// stopped by its process id.

#include "render/layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace lumeva::test {

// A child process in a session of its own, with stdout and stderr in a file. It is
// sent SIGTERM when the test process dies, and stopped when this object goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the process to end by itself; its exit code, or none on timeout.
    std::optional<int> wait(double timeout_seconds);
    // SIGTERM, then SIGKILL when it has not ended after timeout_seconds.
    void stop(double timeout_seconds = 5.0);
    // The same for the process and everything it started in its session (a
    // script's background jobs): SIGTERM to the whole process group, SIGKILL to
    // what is left of it after timeout_seconds.
    void stop_group(double timeout_seconds = 5.0);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Moves this process (and every child it starts later) into a mount namespace of
// its own with an empty tmpfs on /run/pcscd, and into a network namespace of its
// own where that is possible, and picks a free port for the virtual reader. A
// pcscd started afterwards and the PC/SC calls of this process and its children
// then see only each other: the machine's own pcscd, its socket and other test
// runs stay untouched. Call it first thing in main(), before any thread starts.
// On failure the stack is unavailable and pcsc_stack_unavailable_reason() says why.
void enter_private_pcsc_namespace();

// Why the stack cannot run here (not root, no private namespace, pcscd or the
// driver missing), or empty.
std::string pcsc_stack_unavailable_reason();

// The TCP port of the first virtual reader in this process's namespace; the
// second reader listens on the next port.
int virtual_reader_port();

// pcscd in the foreground with a reader configuration folder of its own.
class Pcscd {
public:
    // Writes the two configurations below dir.
    explicit Pcscd(const std::filesystem::path& dir);
    ~Pcscd();
    // Starts pcscd and waits until it serves clients; with_readers configures the
    // virtual reader (virtual_reader_port() listening, two readers listed),
    // otherwise no reader.
    void start(bool with_readers = true);
    void stop();
    bool running() const { return process_ != nullptr; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<ChildProcess> process_;
};

// Polls the service until the reader shows a card (present) or none (!present).
bool wait_for_card(const std::string& reader, bool present, double timeout_seconds = 10.0);

struct CommandResult {
    int exit_code = -1;
    std::string out;
    std::string err;
    double seconds = 0;
};
// Runs a program to its end, capturing its output. With stderr_on_terminal its
// stderr is a terminal of 80 columns (without newline translation), read into err.
CommandResult run_command(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                          bool stderr_on_terminal = false);

std::string read_text(const std::filesystem::path& path);

// The pixels where the tag's picture in the PNG file differs from the composed
// picture, thresholded as the tag shows it; -1 when the file holds no 296 × 128
// picture.
int tag_picture_mismatches(const std::filesystem::path& png, const RgbImage& composed);

// The frame of a test against the stack: skipped where the stack cannot run, a
// scratch folder /tmp/lumeva-NAME-test-XXXXXX of its own, removed afterwards, and
// a pcscd configured in it, not yet started. A fixture's own SetUp calls this one's
// first and returns when it skipped or failed; its own TearDown stops the
// children it started, then calls this one's.
class StackTest : public ::testing::Test {
protected:
    explicit StackTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir_;
    std::unique_ptr<Pcscd> pcscd_;

private:
    std::string name_;
};

inline const std::string VIRTUAL_READER_0 = "Virtual PCD 00 00";
inline const std::string VIRTUAL_READER_1 = "Virtual PCD 00 01";

}  // namespace lumeva::test
