#include "model/file_io.h"

#include "model/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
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
    case ELOOP: return "Zu viele symbolische Verknüpfungen";
    case EFBIG: return "Die Datei ist zu groß für das Dateisystem";
    case EBADF: return "Die Ausgabe ist geschlossen";
    case EPIPE: return "Die Gegenseite der Ausgabe ist geschlossen";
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

std::string read_file_text(const std::filesystem::path& path, std::uintmax_t max_bytes, std::size_t spare_capacity)
{
    _Fd f;
    // Opening does not wait for the writer of a FIFO; reading then waits only while
    // one is connected and ends at once when none is.
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) _fail("Die Datei konnte nicht geöffnet werden", errno);
    if (const int flags = ::fcntl(f.fd, F_GETFL); flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        _fail("Die Datei konnte nicht gelesen werden", errno);
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) _fail("Die Datei konnte nicht gelesen werden", errno);
    if (S_ISDIR(st.st_mode)) _fail("Die Datei konnte nicht geöffnet werden", EISDIR);
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        throw LumevaError("Die Datei ist zu groß (mehr als " + std::to_string(max_bytes / (1024 * 1024)) + " MB)");

    std::string data;
    if (S_ISREG(st.st_mode)) data.reserve(static_cast<std::size_t>(st.st_size) + spare_capacity);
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

}  // namespace lumeva
