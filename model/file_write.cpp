// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file without ever destroying the earlier one; see write_file_atomic.
#include "model/file_io.h"

#include "model/errors.h"
#include "model/save_place.h"
#include "model/translate.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeva {

namespace {

namespace fs = std::filesystem;

// Temporary names keep at most this many bytes of the target's name, so that a
// target with a name near the system's limit can still be saved.
constexpr std::size_t MAX_TEMP_STEM = 200;

// The helpers below take the errno value as an argument, read before any text
// is built (building a text may change errno).

[[noreturn]] void _fail(const std::string& message)
{
    throw LumevaError(message);
}

[[noreturn]] void _write_failed(const fs::path& target, int error)
{
    _fail(fill_text(tr_text("Files", "„%1“ konnte nicht geschrieben werden: %2"),
                    {target.string(), describe_errno(error)}));
}

[[noreturn]] void _save_refused(const fs::path& target, int error)
{
    _fail(fill_text(tr_text("Files", "„%1“ kann nicht gespeichert werden: %2"), {target.string(), describe_errno(error)}));
}

[[noreturn]] void _cannot_create_in(const fs::path& folder, int error)
{
    if (folder.empty())
        _fail(fill_text(tr_text("Files", "Im Arbeitsordner kann keine Datei angelegt werden: %1"), {describe_errno(error)}));
    _fail(fill_text(tr_text("Files", "Im Ordner „%1“ kann keine Datei angelegt werden: %2"),
                    {folder.string(), describe_errno(error)}));
}

// A file this writer created in a folder; removed on leaving the scope unless
// released.
struct _OwnFile {
    int folder = -1;
    std::string name;
    ~_OwnFile()
    {
        if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
    }
};

// Writes all bytes at offset; returns 0 or the errno of the failure.
int _write_all(int fd, const char* data, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes every piece in turn from offset 0 and sets written; returns 0 or the errno
// of the failure (ENOMEM when a piece cannot be made).
int _write_pieces(int fd, const ContentPieces& pieces, off_t& written)
{
    written = 0;
    try {
        for (std::string_view piece = pieces(); !piece.empty(); piece = pieces()) {
            if (const int e = _write_all(fd, piece.data(), piece.size(), written)) return e;
            written += static_cast<off_t>(piece.size());
        }
    } catch (...) {
        return ENOMEM;
    }
    return 0;
}

// Copies the whole content of from into to, both from offset 0, through a small
// buffer; returns 0 or the errno of the failure and sets copied.
int _copy_all(int from, int to, off_t& copied)
{
    char buf[65536];
    copied = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buf, sizeof buf, copied);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        if (const int e = _write_all(to, buf, static_cast<std::size_t>(n), copied)) return e;
        copied += n;
    }
}

std::atomic<void (*)(int)> _creation_observer{nullptr};

std::string _random_suffix()
{
    // One engine per thread: saves may run on several threads at once.
    thread_local std::mt19937_64 engine = [] {
        std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            seed ^= std::random_device{}();
        } catch (...) {
        }
        return std::mt19937_64(seed ^ static_cast<std::uint64_t>(::getpid()));
    }();
    static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, 'x');
    for (char& c : s) c = ALPHABET[engine() % (sizeof ALPHABET - 1)];
    return s;
}

// Creates a new file beside the place's file with the given mode (the umask
// applies) and registers it in own.
int _create_beside(const SavePlace& place, const char* kind, mode_t mode, _OwnFile& own)
{
    std::string stem = place.name;
    if (stem.size() > MAX_TEMP_STEM) stem.resize(MAX_TEMP_STEM);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + stem + kind + _random_suffix();
        const int fd = ::openat(place.folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            own.folder = place.folder.get();
            own.name = name;
            if (const auto observe = _creation_observer.load()) observe(fd);
            return fd;
        }
        if (const int error = errno; error != EEXIST) _cannot_create_in(place.shown.parent_path(), error);
    }
    _cannot_create_in(place.shown.parent_path(), EEXIST);
}

// Makes the rename durable. Folders that cannot be synced (EINVAL) are accepted.
void _sync_folder(const SavePlace& place)
{
    const fs::path& target = place.shown;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const FileDescriptor d(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = d.valid() ? 0 : errno;
    if (!error && ::fsync(d.get()) != 0 && errno != EINVAL) error = errno;
    if (error) {
        _fail(fill_text(tr_text("Files", "„%1“ ist gespeichert, aber der Ordner „%2“ konnte nicht auf den Datenträger "
                                         "geschrieben werden: %3"),
                        {target.string(), folder.string(), describe_errno(error)}));
    }
}

// Writes a temporary file and renames it over the place's file, if there is one.
void _replace(const SavePlace& place, const ContentPieces& pieces)
{
    const fs::path& target = place.shown;
    const struct stat* old = place.exists ? &place.status : nullptr;
    _OwnFile temp;
    // A new file gets the usual mode (the umask applies). A replaced file's
    // content must be no more visible than it is now: the copy starts private and
    // gets the old mode before the first byte.
    FileDescriptor f(_create_beside(place, ".tmp-", old ? 0600 : 0666, temp));
    if (old) {
        // Owner first: changing it clears set-id bits that the mode then restores.
        // Only a privileged process may give the file away; keep at least the group.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            if (::fchown(f.get(), old->st_uid, old->st_gid) != 0 &&
                ::fchown(f.get(), static_cast<uid_t>(-1), old->st_gid) != 0) {
            }
        }
        if (::fchmod(f.get(), old->st_mode & 07777) != 0) _write_failed(target, errno);
    }
    off_t written = 0;
    if (const int e = _write_pieces(f.get(), pieces, written)) _write_failed(target, e);
    if (::fsync(f.get()) != 0) _write_failed(target, errno);
    if (::close(f.release()) != 0) _write_failed(target, errno);
    if (::renameat(place.folder.get(), temp.name.c_str(), place.folder.get(), place.name.c_str()) != 0)
        _write_failed(target, errno);
    temp.name.clear();
    _sync_folder(place);
}

// Rewrites a file with several names in place, so all of them keep seeing it. The
// old content waits in a copy beside it until the new one is on the disk.
void _rewrite_in_place(const SavePlace& place, const ContentPieces& pieces)
{
    const fs::path& target = place.shown;
    const FileDescriptor f(::openat(place.folder.get(), place.name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!f.valid()) _write_failed(target, errno);
    struct stat st{};
    if (::fstat(f.get(), &st) != 0) _write_failed(target, errno);
    if (!S_ISREG(st.st_mode)) _write_failed(target, EINVAL);

    _OwnFile backup;
    const FileDescriptor b(_create_beside(place, ".alt-", 0600, backup));
    off_t old_size = 0;
    if (const int e = _copy_all(f.get(), b.get(), old_size)) _write_failed(target, e);
    if (::fsync(b.get()) != 0) _write_failed(target, errno);

    off_t written = 0;
    int error = _write_pieces(f.get(), pieces, written);
    if (!error && ::ftruncate(f.get(), written) != 0) error = errno;
    if (!error && ::fsync(f.get()) != 0) error = errno;
    if (!error) return;

    off_t restored = 0;
    if (_copy_all(b.get(), f.get(), restored) == 0 && restored == old_size && ::ftruncate(f.get(), old_size) == 0 &&
        ::fsync(f.get()) == 0)
        _fail(fill_text(tr_text("Files", "„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt ist "
                                         "wiederhergestellt"),
                        {target.string(), describe_errno(error)}));
    const std::string kept = (target.parent_path() / backup.name).string();
    backup.name.clear();
    _fail(fill_text(tr_text("Files", "„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt liegt in „%3“"),
                    {target.string(), describe_errno(error), kept}));
}

}  // namespace

void observe_created_files(void (*observer)(int fd))
{
    _creation_observer.store(observer);
}

void write_file_atomic(const std::filesystem::path& path, const ContentPieces& pieces)
{
    if (path.empty()) _fail(tr_text("Files", "Kein Dateiname angegeben"));
    SavePlace place;
    const int error = find_save_place(path, place);
    const fs::path& target = place.shown;
    const struct stat& st = place.status;
    if (error == EISDIR || (place.exists && S_ISDIR(st.st_mode)))
        _fail(fill_text(tr_text("Files", "„%1“ ist ein Ordner"), {target.string()}));
    if (error == EINVAL) _fail(fill_text(tr_text("Files", "„%1“ nennt keine Datei"), {target.string()}));
    if (error == ENOENT) _cannot_create_in(target.parent_path(), error);
    if (error) _save_refused(target, error);
    if (place.exists && !S_ISREG(st.st_mode))
        _fail(fill_text(tr_text("Files", "„%1“ ist keine gewöhnliche Datei (Gerät, FIFO oder Socket) und wird nicht "
                                         "ersetzt"),
                        {target.string()}));
    if (place.exists && st.st_nlink > 1) {
        _rewrite_in_place(place, pieces);
        return;
    }
    _replace(place, pieces);
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes)
{
    bool given = false;
    write_file_atomic(path, ContentPieces([&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
    }));
}

std::string join_pieces(const ContentPieces& pieces)
{
    std::string all;
    for (std::string_view piece = pieces(); !piece.empty(); piece = pieces()) all += piece;
    return all;
}

int open_for_saving(const std::filesystem::path& path, int flags)
{
    SavePlace place;
    const int error = path.empty() ? ENOENT : find_save_place(path, place);
    if (error) {
        errno = error == EINVAL ? ENOENT : error;
        return -1;
    }
    return ::openat(place.folder.get(), place.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace lumeva
