#pragma once

// The real PC/SC stack for integration tests: pcscd with the virtual reader driver,
// the virtual tag, and the command line tool, each started as a child process and
// stopped by its process id.

#include <filesystem>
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

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Why the stack cannot run here (not root, pcscd or the driver missing), or empty.
std::string pcsc_stack_unavailable_reason();

// Holds an exclusive lock on the machine's PC/SC service, so tests of parallel
// ctest runs (or of other checkouts) never share or kill each other's pcscd.
class PcscdLock {
public:
    PcscdLock();
    ~PcscdLock();
    PcscdLock(const PcscdLock&) = delete;
    PcscdLock& operator=(const PcscdLock&) = delete;

private:
    int fd_ = -1;
};

// Stops a pcscd that these tests did not start (one left by the package
// installation, say); call it while holding the lock.
void stop_foreign_pcscd();

// pcscd in the foreground with a reader configuration folder of its own.
class Pcscd {
public:
    // Writes the two configurations below dir.
    explicit Pcscd(const std::filesystem::path& dir);
    ~Pcscd();
    // Starts pcscd and waits until it serves clients; with_readers configures the
    // virtual reader (port 35963 listening, two readers listed), otherwise no reader.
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
// Runs a program to its end, capturing its output.
CommandResult run_command(const std::vector<std::string>& argv, const std::filesystem::path& scratch);

std::string read_text(const std::filesystem::path& path);

inline const std::string VIRTUAL_READER_0 = "Virtual PCD 00 00";
inline const std::string VIRTUAL_READER_1 = "Virtual PCD 00 01";

}  // namespace lumeva::test
