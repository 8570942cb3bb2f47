// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PostgreSQL server of a test's own: a cluster made with initdb in a temporary
// folder, listening only on a socket in that folder, on a port nobody else uses;
// stopped and removed again when the object goes. Never a cluster of the machine.
// The server runs apart from the test process (pg_ctl starts it in the
// background), so a watchdog process in a session of its own stops it and
// removes the folder when the test process dies without cleaning up (a crash, a
// timeout's kill).

#include "tests/register/watchdog.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lumeva::test {

class PgCluster {
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Why no server can run here (not root, PostgreSQL 15 missing, initdb
    // failed), or empty.
    const std::string& unavailable() const { return unavailable_; }
    // initdb once, then pg_ctl start; false with the reason in unavailable().
    bool start();
    // pg_ctl stop -m fast.
    void stop();
    bool running() const { return running_; }
    // Makes a fresh database and returns its postgresql:// URL.
    std::string new_database(const std::string& name);
    const std::filesystem::path& folder() const { return dir_; }

private:
    void _start_watchdog();

    std::filesystem::path dir_;
    int port_ = 0;
    std::unique_ptr<Watchdog> watchdog_;
    bool made_ = false;
    bool running_ = false;
    std::string unavailable_;
};

// A TCP port on 127.0.0.1 nobody listens on right now.
int free_port();

}  // namespace lumeva::test
