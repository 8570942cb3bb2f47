// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/file_io.h"

#include "model/huge_pages.h"

#include "model/errors.h"
#include "model/file_descriptor.h"
#include "model/translate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace lumeva {

// Turns errno values into German messages and reads a whole file into a string under a size limit.
// read_file_text opens the path, learns from the open descriptor what kind of file it has, then
// reads to the end. A step that fails leaves through one of the throwing helpers, which put the
// wording of describe_errno into a LumevaError. An errno value without a case of its own is shown
// as its number with the strerror text.
std::string describe_errno(int error)
{
    switch (error) {
    case ENOENT: return tr_text("Files", "Datei oder Ordner nicht gefunden");
    case EACCES:
    case EPERM: return tr_text("Files", "Keine Berechtigung");
    case EISDIR: return tr_text("Files", "Der Pfad ist ein Ordner");
    case ENOTDIR: return tr_text("Files", "Ein Teil des Pfads ist kein Ordner");
    case ENOSPC: return tr_text("Files", "Kein Speicherplatz mehr frei");
    case EROFS: return tr_text("Files", "Das Dateisystem ist schreibgeschützt");
    case ENAMETOOLONG: return tr_text("Files", "Der Dateiname ist zu lang");
    case EDQUOT: return tr_text("Files", "Das Speicherkontingent ist erschöpft");
    case EIO: return tr_text("Files", "Ein-/Ausgabefehler");
    case ELOOP: return tr_text("Files", "Zu viele symbolische Verknüpfungen");
    case EFBIG: return tr_text("Files", "Die Datei ist zu groß für das Dateisystem");
    case EBADF: return tr_text("Files", "Die Ausgabe ist geschlossen");
    case EPIPE: return tr_text("Files", "Die Gegenseite der Ausgabe ist geschlossen");
    default:
        return fill_text(tr_text("Files", "Systemfehler %1 (%2)"), {std::to_string(error), std::strerror(error)});
    }
}

namespace {
// The errno value is taken before any text is built, which may change errno.
[[noreturn]] void _open_failed(int error)
{
    throw LumevaError(fill_text(tr_text("Files", "Die Datei konnte nicht geöffnet werden: %1"), {describe_errno(error)}));
}

[[noreturn]] void _read_failed(int error)
{
    throw LumevaError(fill_text(tr_text("Files", "Die Datei konnte nicht gelesen werden: %1"), {describe_errno(error)}));
}

[[noreturn]] void _too_large(std::uintmax_t max_bytes)
{
    // Whole megabytes, rounded down: a limit of 1572864 bytes is shown as 1 MB.
    throw LumevaError(fill_text(tr_text("Files", "Die Datei ist zu groß (mehr als %1 MB)"),
                                {std::to_string(max_bytes / (1024 * 1024))}));
}
}  // namespace

std::string read_file_text(const std::filesystem::path& path, std::uintmax_t max_bytes, std::size_t spare_capacity)
{
    // Opening does not wait for the writer of a FIFO; reading then waits only while
    // one is connected and ends at once when none is.
    const FileDescriptor f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!f.valid()) _open_failed(errno);
    // With O_NONBLOCK still set, reading a connected but idle FIFO would fail with EAGAIN instead
    // of waiting.
    if (const int flags = ::fcntl(f.get(), F_GETFL); flags < 0 || ::fcntl(f.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        _read_failed(errno);
    struct stat st{};
    if (::fstat(f.get(), &st) != 0) _read_failed(errno);
    // Opening a folder with O_RDONLY succeeds, so it has to be caught here.
    if (S_ISDIR(st.st_mode)) _open_failed(EISDIR);
    // Refuses before any memory is reserved. Only a regular file's st_size is used; the loop below
    // limits the others.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        _too_large(max_bytes);

    std::string data;
    if (S_ISREG(st.st_mode)) {
        data.reserve(static_cast<std::size_t>(st.st_size) + spare_capacity);
        // Has to come before the first append, while the reserved pages are still unwritten.
        prefer_huge_pages(data.data(), data.capacity());
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            _read_failed(errno);
        }
        if (n == 0) break;
        // Checked again before each append, because a FIFO has no size to test beforehand and a
        // regular file may grow after fstat. Exactly max_bytes still passes.
        if (data.size() + static_cast<std::size_t>(n) > max_bytes)
            _too_large(max_bytes);
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

}  // namespace lumeva
