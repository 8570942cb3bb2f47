// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/register/pg_cluster.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lumeva::test {

namespace fs = std::filesystem;

namespace {

const fs::path _BIN = "/usr/lib/postgresql/15/bin";

// Runs a shell line as the postgres user, its output into log; true on exit 0.
bool _as_postgres(const std::string& line, const fs::path& log)
{
    const std::string command = "runuser -u postgres -- " + line + " >>'" + log.string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string _read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int free_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
}

PgCluster::PgCluster()
{
    if (::geteuid() != 0) unavailable_ = "PostgreSQL-Tests brauchen root (initdb als Benutzer postgres)";
    else if (!fs::exists(_BIN / "initdb")) unavailable_ = "PostgreSQL 15 ist nicht installiert";
    else if (!::getpwnam("postgres")) unavailable_ = "kein Benutzer postgres";
    if (!unavailable_.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "lumeva-pg-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        unavailable_ = "kein temporärer Ordner";
        return;
    }
    dir_ = pattern;
    // The server runs as postgres and must reach its folders.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    port_ = free_port();
}

PgCluster::~PgCluster()
{
    stop();
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    watchdog_.reset();
}

void PgCluster::_start_watchdog()
{
    watchdog_ = std::make_unique<Watchdog>("runuser -u postgres -- " + _BIN.string() + "/pg_ctl -D '" +
                                           (dir_ / "data").string() + "' -m immediate -w stop >/dev/null 2>&1; rm -rf '" +
                                           dir_.string() + "'");
}

bool PgCluster::start()
{
    if (!unavailable_.empty()) return false;
    if (running_) return true;
    const fs::path log = dir_ / "server.log";
    if (!made_) {
        const std::string own = "chown postgres '" + dir_.string() + "'";
        if (std::system(own.c_str()) != 0 ||
            !_as_postgres(_BIN.string() + "/initdb -D '" + (dir_ / "data").string() + "' -A trust -U lumeva", log)) {
            unavailable_ = "initdb ist gescheitert: " + _read(log);
            return false;
        }
        made_ = true;
        _start_watchdog();
    }
    const std::string options = "-k " + dir_.string() + " -p " + std::to_string(port_) + " -c listen_addresses=''";
    if (!_as_postgres(_BIN.string() + "/pg_ctl -D '" + (dir_ / "data").string() + "' -o \"" + options + "\" -l '" +
                          (dir_ / "postgres.log").string() + "' -w start",
                      log)) {
        unavailable_ = "pg_ctl start ist gescheitert: " + _read(log) + _read(dir_ / "postgres.log");
        return false;
    }
    running_ = true;
    return true;
}

void PgCluster::stop()
{
    if (!running_) return;
    _as_postgres(_BIN.string() + "/pg_ctl -D '" + (dir_ / "data").string() + "' -m fast -w stop", dir_ / "server.log");
    running_ = false;
}

std::string PgCluster::new_database(const std::string& name)
{
    const std::string base = "postgresql://lumeva@/";
    const std::string where = "?host=" + dir_.string() + "&port=" + std::to_string(port_);
    const std::string command = "PGHOST='" + dir_.string() + "' PGPORT=" +
                                std::to_string(port_) + " " + _BIN.string() + "/createdb -U lumeva " + name +
                                " >>'" + (dir_ / "server.log").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "";
    return base + name + where;
}

}  // namespace lumeva::test
