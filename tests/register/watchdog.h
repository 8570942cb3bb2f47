// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <sys/types.h>

namespace lumeva::test {

// A process of its own, in a session of its own, that runs a shell line once the
// process that made it has died without ending it (a crash, a timeout's kill):
// what a test started that does not end with it (a server in the background, the
// grandchildren of a script) is stopped then. Going away ends the watchdog
// without running the line.
class Watchdog {
public:
    explicit Watchdog(const std::string& line);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace lumeva::test
