#include "tests/tag/pcsc_stack.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <winscard.h>

namespace lumeva::test {

namespace fs = std::filesystem;

namespace {

const char* const _PCSCD = "/usr/sbin/pcscd";
const char* const _VPCD_DRIVER = "/usr/lib/pcsc/drivers/serial/libifdvpcd.so";
const char* const _PCSCD_SOCKET = "/run/pcscd/pcscd.comm";
const int _VPCD_PORT = 35963;

double _now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void _sleep(double s)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// True when something listens on the TCP port (read from /proc, so no connection
// is made: the driver would take one for a card).
bool _port_listening(int port)
{
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) return true;
        }
    }
    return false;
}

std::vector<std::string> _raw_readers()
{
    SCARDCONTEXT c = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &c) != SCARD_S_SUCCESS) return {};
    std::vector<std::string> names;
    DWORD size = 0;
    if (SCardListReaders(c, nullptr, nullptr, &size) == SCARD_S_SUCCESS) {
        std::string buffer(size, '\0');
        if (SCardListReaders(c, nullptr, buffer.data(), &size) == SCARD_S_SUCCESS) {
            for (std::size_t pos = 0; pos < buffer.size() && buffer[pos];) {
                const std::size_t end = buffer.find('\0', pos);
                names.push_back(buffer.substr(pos, end - pos));
                pos = end + 1;
            }
        }
    }
    SCardReleaseContext(c);
    return names;
}

bool _service_answers()
{
    SCARDCONTEXT c = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &c) != SCARD_S_SUCCESS) return false;
    SCardReleaseContext(c);
    return true;
}

std::string _proc_field(pid_t pid, const char* name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::string s;
    std::getline(in, s);
    return s;
}

bool _alive(pid_t pid)
{
    const std::string stat = _proc_field(pid, "stat");
    if (stat.empty()) return false;
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const fs::path& output)
{
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            ::close(fd);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::running()
{
    if (status_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::wait(double timeout_seconds)
{
    const double end = _now() + timeout_seconds;
    while (running()) {
        if (_now() > end) return std::nullopt;
        _sleep(0.01);
    }
    return status_;
}

void ChildProcess::stop(double timeout_seconds)
{
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (!wait(timeout_seconds)) {
        kill(pid_, SIGKILL);
        wait(timeout_seconds);
    }
}

std::string pcsc_stack_unavailable_reason()
{
    if (geteuid() != 0) return "starting pcscd needs root";
    if (access(_PCSCD, X_OK) != 0) return std::string(_PCSCD) + " is not installed (package pcscd)";
    if (access(_VPCD_DRIVER, R_OK) != 0) return std::string(_VPCD_DRIVER) + " is missing (package vsmartcard-vpcd)";
    return "";
}

PcscdLock::PcscdLock()
{
    const char* path = access("/run/lock", W_OK) == 0 ? "/run/lock/lumeva-pcscd-tests.lock" : "/tmp/lumeva-pcscd-tests.lock";
    fd_ = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw std::runtime_error(std::string("lock file ") + path + ": " + std::strerror(errno));
    const double end = _now() + 600;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (_now() > end) throw std::runtime_error("pcscd lock held for 10 minutes by another test run");
        _sleep(0.05);
    }
}

PcscdLock::~PcscdLock()
{
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

void stop_foreign_pcscd()
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (_proc_field(pid, "comm") != "pcscd" || !_alive(pid)) continue;
        std::cerr << "stopping pcscd " << pid << ", which these tests did not start\n";
        kill(pid, SIGTERM);
        const double end = _now() + 5;
        while (_alive(pid) && _now() < end) _sleep(0.02);
        if (_alive(pid)) kill(pid, SIGKILL);
        while (_alive(pid) && _now() < end + 5) _sleep(0.02);
    }
}

Pcscd::Pcscd(const fs::path& dir) : dir_(dir)
{
    fs::create_directories(dir_ / "readers");
    fs::create_directories(dir_ / "no-readers");
    std::ofstream conf(dir_ / "readers" / "vpcd");
    conf << "FRIENDLYNAME \"Virtual PCD\"\n"
         << "DEVICENAME   /dev/null:0x8C7B\n"
         << "LIBPATH      " << _VPCD_DRIVER << "\n"
         << "CHANNELID    0x8C7B\n";
}

Pcscd::~Pcscd()
{
    stop();
}

void Pcscd::start(bool with_readers)
{
    stop();
    const fs::path config = dir_ / (with_readers ? "readers" : "no-readers");
    // No pcscd runs now (the lock is held and foreign ones were stopped), so a
    // socket file left behind is stale and would pass for a ready service.
    std::error_code ignored;
    fs::remove(_PCSCD_SOCKET, ignored);
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{_PCSCD, "--foreground", "--config", config.string()}, dir_ / "pcscd.out");
    const double end = _now() + 15;
    for (;;) {
        if (!process_->running()) {
            throw std::runtime_error("pcscd ended at start: " + read_text(dir_ / "pcscd.out"));
        }
        const bool ready = fs::exists(_PCSCD_SOCKET) && _service_answers() &&
                           (!with_readers || (_port_listening(_VPCD_PORT) && _raw_readers().size() >= 2));
        if (ready) return;
        if (_now() > end) throw std::runtime_error("pcscd not ready after 15 s: " + read_text(dir_ / "pcscd.out"));
        _sleep(0.02);
    }
}

void Pcscd::stop()
{
    if (!process_) return;
    process_->stop(10.0);
    process_.reset();
}

bool wait_for_card(const std::string& reader, bool present, double timeout_seconds)
{
    const double end = _now() + timeout_seconds;
    SCARDCONTEXT c = 0;
    bool have_context = false;
    while (_now() < end) {
        if (!have_context) have_context = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &c) == SCARD_S_SUCCESS;
        if (have_context) {
            SCARD_READERSTATE state{};
            state.szReader = reader.c_str();
            state.dwCurrentState = SCARD_STATE_UNAWARE;
            const LONG r = SCardGetStatusChange(c, 0, &state, 1);
            if (r == SCARD_S_SUCCESS && ((state.dwEventState & SCARD_STATE_PRESENT) != 0) == present) {
                SCardReleaseContext(c);
                return true;
            }
        }
        _sleep(0.02);
    }
    if (have_context) SCardReleaseContext(c);
    return false;
}

CommandResult run_command(const std::vector<std::string>& argv, const fs::path& scratch)
{
    const fs::path out = scratch / "command.out";
    const fs::path err = scratch / "command.err";
    const double start = _now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o >= 0) dup2(o, 1);
        if (e >= 0) dup2(e, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CommandResult r;
    r.seconds = _now() - start;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_text(out);
    r.err = read_text(err);
    return r;
}

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace lumeva::test
