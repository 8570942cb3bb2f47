#include "model/file_io.h"

#include "model/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeva {

std::string describe_errno(int error)
{
    switch (error) {
    case ENOENT: return "Datei oder Ordner nicht gefunden";
    case EACCES:
    case EPERM: return "Keine Berechtigung";
    case EISDIR: return "Der Pfad ist ein Ordner";
    case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner";
    case ENOSPC: return "Kein Speicherplatz mehr frei";
    case EROFS: return "Das Dateisystem ist schreibgeschützt";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft";
    case EIO: return "Ein-/Ausgabefehler";
    default: return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

namespace {
[[noreturn]] void _fail(const char* what, int error)
{
    throw LumevaError(std::string(what) + ": " + describe_errno(error));
}

struct _Fd {
    int fd = -1;
    ~_Fd() { if (fd >= 0) ::close(fd); }
};
}  // namespace

std::string read_file_text(const std::filesystem::path& path, std::uintmax_t max_bytes)
{
    _Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) _fail("Die Datei konnte nicht geöffnet werden", errno);
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) _fail("Die Datei konnte nicht gelesen werden", errno);
    if (S_ISDIR(st.st_mode)) _fail("Die Datei konnte nicht geöffnet werden", EISDIR);
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        throw LumevaError("Die Datei ist zu groß (mehr als " + std::to_string(max_bytes / (1024 * 1024)) + " MB)");

    std::string data;
    if (S_ISREG(st.st_mode)) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            _fail("Die Datei konnte nicht gelesen werden", errno);
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > max_bytes)
            throw LumevaError("Die Datei ist zu groß (mehr als " + std::to_string(max_bytes / (1024 * 1024)) + " MB)");
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = path.is_absolute() ? path : std::filesystem::absolute(path);
    if (std::error_code ec; std::filesystem::is_directory(target, ec))
        _fail("Die Datei konnte nicht geschrieben werden", EISDIR);
    std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    _Fd f;
    f.fd = ::mkstemp(tmpl.data());
    if (f.fd < 0) _fail("Die Datei konnte nicht angelegt werden", errno);
    const std::string tmp = tmpl;
    auto fail_and_remove = [&](int error) {
        ::unlink(tmp.c_str());
        _fail("Die Datei konnte nicht geschrieben werden", error);
    };
    // Keep the permissions of an existing file; a new one gets the usual 0666 & ~umask.
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(f.fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(f.fd, 0666 & ~mask);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail_and_remove(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(f.fd) != 0) fail_and_remove(errno);
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) fail_and_remove(errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) fail_and_remove(errno);
}

}  // namespace lumeva
