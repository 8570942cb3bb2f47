// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog of the tests' background processes: its line runs when the
// process that made it is killed, and never when that process ends it.
#include "tests/register/watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace lumeva::test {
namespace {

pid_t _start(const char* program, const char* argument)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program, program, argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The signal that ended the process, 0 for an exit, none while it runs on after timeout.
std::optional<int> _ended_by(pid_t pid, double timeout_seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST(Watchdog, StopsWhatItGuardsWhenItsMakerIsKilledAndOnlyThen)
{
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "maker killed" : "maker ends the watchdog");
        // What a test would leave behind: a process that is not its maker's child.
        const pid_t guarded = _start("/bin/sleep", "30");
        ASSERT_GT(guarded, 0);
        const std::string line = "kill -s TERM " + std::to_string(guarded);
        const pid_t maker = ::fork();
        if (maker == 0) {
            {
                const Watchdog watchdog(line);
                if (killed) ::pause();
            }
            ::_exit(0);
        }
        ASSERT_GT(maker, 0);
        if (killed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(maker, SIGKILL);
        }
        ::waitpid(maker, nullptr, 0);
        const std::optional<int> signal = _ended_by(guarded, killed ? 5.0 : 1.0);
        if (killed) {
            EXPECT_EQ(signal, std::optional<int>(SIGTERM));
        } else {
            EXPECT_EQ(signal, std::nullopt);
            ::kill(guarded, SIGKILL);
            ::waitpid(guarded, nullptr, 0);
        }
    }
}

}  // namespace
}  // namespace lumeva::test
