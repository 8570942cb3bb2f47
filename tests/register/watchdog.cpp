// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/register/watchdog.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumeva::test {

Watchdog::Watchdog(const std::string& line)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe after a fork of a threaded process, until exec.
        ::setsid();
        while (::getppid() == parent) ::usleep(200 * 1000);
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) pid_ = pid;
}

Watchdog::~Watchdog()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace lumeva::test
