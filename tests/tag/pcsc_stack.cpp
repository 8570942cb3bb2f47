// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tag/pcsc_stack.h"

#include "render/png.h"

#include <cmath>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <pty.h>
#include <termios.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <winscard.h>

extern char** environ;

namespace lumeva::test {

namespace fs = std::filesystem;

namespace {

const char* const _PCSCD = "/usr/sbin/pcscd";
const char* const _VPCD_DRIVER = "/usr/lib/pcsc/drivers/serial/libifdvpcd.so";
const char* const _PCSCD_RUN_DIR = "/run/pcscd";
const char* const _PCSCD_SOCKET = "/run/pcscd/pcscd.comm";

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

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const fs::path& output)
{
    // Everything is made before the fork: the child of a process with threads may
    // only make async-signal-safe calls (no allocation, no locks) before exec.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    // posix_spawn cannot ask for a signal on the parent's death, so this forks.
    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // dup2 leaves the copies open across exec; the originals close there.
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (null >= 0) dup2(null, 0);
        execv(args[0], args.data());
        _exit(127);
    }
    const int fork_error = errno;
    if (out >= 0) ::close(out);
    if (null >= 0) ::close(null);
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(fork_error));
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

void ChildProcess::stop_group(double timeout_seconds)
{
    if (pid_ <= 0) return;
    // The session's process group keeps the leader's id as long as one of its
    // processes lives, even after the leader has ended.
    if (kill(-pid_, SIGTERM) == 0) {
        const double end = _now() + timeout_seconds;
        while (_now() < end) {
            running();  // collects the leader once it has ended
            if (kill(-pid_, 0) != 0) break;
            _sleep(0.02);
        }
        kill(-pid_, SIGKILL);
    }
    stop(timeout_seconds);
}

namespace {

// Set once by enter_private_pcsc_namespace().
std::string _namespace_failure = "enter_private_pcsc_namespace() was not called";
int _port = 0;

bool _bring_up_loopback()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ioctl(s, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(s);
    return up;
}

// Binds a TCP socket to 127.0.0.1:port (0: any free port); the bound port, or 0.
int _bind_local(int port, int& fd)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        fd = -1;
        return 0;
    }
    return ntohs(address.sin_port);
}

// A port p with p and p + 1 free (vpcd listens on both), or 0.
int _free_port_pair()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        int first_fd = -1, second_fd = -1;
        const int p = _bind_local(0, first_fd);
        const bool pair = p > 0 && p < 65535 && _bind_local(p + 1, second_fd) == p + 1;
        if (first_fd >= 0) ::close(first_fd);
        if (second_fd >= 0) ::close(second_fd);
        if (pair) return p;
    }
    return 0;
}

std::string _enter_namespace()
{
    if (geteuid() != 0) return "a private pcscd needs root (its own mount namespace)";
    if (unshare(CLONE_NEWNS) != 0) return std::string("no private mount namespace: unshare: ") + std::strerror(errno);
    // Nothing mounted from here on reaches the machine's mount table.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("mount namespace not private: ") + std::strerror(errno);
    }
    std::error_code ignored;
    fs::create_directories(_PCSCD_RUN_DIR, ignored);
    if (mount("tmpfs", _PCSCD_RUN_DIR, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0) {
        return std::string("no private ") + _PCSCD_RUN_DIR + ": mount tmpfs: " + std::strerror(errno);
    }
    // A network namespace of its own keeps the virtual reader's port apart from
    // everything else too; without one a free port of the machine is used.
    if (unshare(CLONE_NEWNET) == 0 && !_bring_up_loopback()) {
        return std::string("private network without loopback: ") + std::strerror(errno);
    }
    // The client library would follow this to another socket than ours.
    unsetenv("PCSCLITE_CSOCK_NAME");
    _port = _free_port_pair();
    if (_port == 0) return "no free port pair for the virtual reader";
    return "";
}

}  // namespace

void enter_private_pcsc_namespace()
{
    static bool entered = false;
    if (entered) return;
    entered = true;
    _namespace_failure = _enter_namespace();
}

int virtual_reader_port()
{
    return _port;
}

std::string pcsc_stack_unavailable_reason()
{
    if (!_namespace_failure.empty()) return _namespace_failure;
    if (access(_PCSCD, X_OK) != 0) return std::string(_PCSCD) + " is not installed (package pcscd)";
    if (access(_VPCD_DRIVER, R_OK) != 0) return std::string(_VPCD_DRIVER) + " is missing (package vsmartcard-vpcd)";
    return "";
}

Pcscd::Pcscd(const fs::path& dir) : dir_(dir)
{
    fs::create_directories(dir_ / "readers");
    fs::create_directories(dir_ / "no-readers");
    // vpcd listens on the port given in DEVICENAME and CHANNELID.
    char port[8];
    std::snprintf(port, sizeof port, "0x%04X", _port);
    std::ofstream conf(dir_ / "readers" / "vpcd");
    conf << "FRIENDLYNAME \"Virtual PCD\"\n"
         << "DEVICENAME   /dev/null:" << port << "\n"
         << "LIBPATH      " << _VPCD_DRIVER << "\n"
         << "CHANNELID    " << port << "\n";
}

Pcscd::~Pcscd()
{
    stop();
}

void Pcscd::start(bool with_readers)
{
    stop();
    const fs::path config = dir_ / (with_readers ? "readers" : "no-readers");
    if (!_namespace_failure.empty()) throw std::runtime_error("pcscd outside a private namespace: " + _namespace_failure);
    // /run/pcscd is this process's own tmpfs and no pcscd of ours runs now, so a
    // socket file left there (by one of ours that was killed) is stale and would
    // pass for a ready service.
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
                           (!with_readers || (_port_listening(_port) && _raw_readers().size() >= 2));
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

CommandResult run_command(const std::vector<std::string>& argv, const fs::path& scratch, bool stderr_on_terminal)
{
    const fs::path out = scratch / "command.out";
    const fs::path err = scratch / "command.err";
    int terminal = -1;
    int terminal_side = -1;
    if (stderr_on_terminal) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 24;
        if (openpty(&terminal, &terminal_side, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
        termios mode{};
        tcgetattr(terminal_side, &mode);
        mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(terminal_side, TCSANOW, &mode);
    }
    // The child only opens and moves descriptors before it runs the program;
    // posix_spawn does that without running code of ours in it.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stderr_on_terminal) {
        // Both ends close at exec in the child; its stderr is a copy of the terminal side.
        fcntl(terminal, F_SETFD, FD_CLOEXEC);
        fcntl(terminal_side, F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_adddup2(&files, terminal_side, 2);
    } else {
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const double start = _now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        if (terminal >= 0) {
            close(terminal);
            close(terminal_side);
        }
        throw std::runtime_error(argv.front() + " could not be started: " + std::strerror(spawned));
    }
    std::string terminal_text;
    if (stderr_on_terminal) {
        // Read while the program runs (a full terminal would stall it); the read
        // fails once the program has ended and the terminal's last user is gone.
        close(terminal_side);
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            terminal_text.append(buffer, static_cast<std::size_t>(n));
        }
        close(terminal);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CommandResult r;
    r.seconds = _now() - start;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_text(out);
    r.err = stderr_on_terminal ? terminal_text : read_text(err);
    return r;
}

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int tag_picture_mismatches(const fs::path& png, const RgbImage& composed)
{
    const auto shown = decode_rgb(read_text(png));
    if (!shown || shown->width != 296 || shown->height != 128) return -1;
    int wrong = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 296; ++x) {
            const std::uint8_t* p = composed.pixel(x, y);
            const bool light = std::nearbyint(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) > 128;
            const std::uint8_t* q = shown->pixel(x, y);
            const bool shown_light = q[0] == 255 && q[1] == 255 && q[2] == 255;
            const bool shown_dark = q[0] == 0 && q[1] == 0 && q[2] == 0;
            if (!(light ? shown_light : shown_dark)) ++wrong;
        }
    }
    return wrong;
}

void StackTest::SetUp()
{
    if (const std::string reason = pcsc_stack_unavailable_reason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    std::string pattern = "/tmp/lumeva-" + name_ + "-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    pcscd_ = std::make_unique<Pcscd>(dir_);
}

void StackTest::TearDown()
{
    pcscd_.reset();
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

}  // namespace lumeva::test
