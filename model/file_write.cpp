// Saving a file without ever destroying the earlier one; see write_file_atomic.
#include "model/file_io.h"

#include "model/errors.h"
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

// Longer links than this are not followed.
constexpr int MAX_LINK_HOPS = 40;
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

[[noreturn]] void _planted_link(const fs::path& link)
{
    _fail(fill_text(tr_text("Files", "„%1“ kann nicht gespeichert werden: Die symbolische Verknüpfung liegt in einem "
                                     "Ordner, in dem alle Dateien anlegen dürfen, und gehört weder dem Besitzer des "
                                     "Ordners noch Ihnen"),
                    {link.string()}));
}

[[noreturn]] void _cannot_create_in(const fs::path& folder, int error)
{
    if (folder.empty())
        _fail(fill_text(tr_text("Files", "Im Arbeitsordner kann keine Datei angelegt werden: %1"), {describe_errno(error)}));
    _fail(fill_text(tr_text("Files", "Im Ordner „%1“ kann keine Datei angelegt werden: %2"),
                    {folder.string(), describe_errno(error)}));
}

struct _Fd {
    int fd = -1;
    ~_Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// A file this writer created; removed on leaving the scope unless released.
struct _OwnFile {
    std::string path;
    ~_OwnFile()
    {
        if (!path.empty()) ::unlink(path.c_str());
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
    static std::mt19937_64 engine = [] {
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

// Creates a new file next to target with the given mode (the umask applies) and
// registers it in own.
int _create_beside(const fs::path& target, const char* kind, mode_t mode, _OwnFile& own)
{
    const fs::path folder = target.parent_path();
    std::string stem = target.filename().string();
    if (stem.size() > MAX_TEMP_STEM) stem.resize(MAX_TEMP_STEM);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = folder / ("." + stem + kind + _random_suffix());
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            own.path = name.string();
            if (const auto observe = _creation_observer.load()) observe(fd);
            return fd;
        }
        if (const int error = errno; error != EEXIST) _cannot_create_in(folder, error);
    }
    _cannot_create_in(folder, EEXIST);
}

// Whether a link may be followed under the rule the kernel applies in sticky
// folders that anyone may write to (fs.protected_symlinks): there only a link of
// the folder's owner or of this process is followed, so that nobody can plant a
// link that sends a save to a file of the one saving.
bool _may_follow(const struct stat& folder, const struct stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == folder.st_uid || link.st_uid == ::geteuid();
}

// Follows symbolic links at the last component until a path that is none. The
// kernel follows the links of the folders on the way; the last one is followed
// here, so the kernel's rule for shared folders is applied here at every step.
// Each link is examined and read through one descriptor, so it cannot be swapped
// between the check and the read.
fs::path _resolve_links(const fs::path& path)
{
    fs::path p = path;
    for (int hops = 0; hops <= MAX_LINK_HOPS; ++hops) {
        const fs::path name = p.filename();
        if (name.empty() || name == "." || name == "..") return p;
        const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        // A folder or name that cannot be reached is no link; the save then
        // reports why it cannot write there.
        _Fd dir;
        dir.fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir.fd < 0) return p;
        _Fd link;
        link.fd = ::openat(dir.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link.fd < 0) return p;
        struct stat link_st{};
        if (::fstat(link.fd, &link_st) != 0) _save_refused(p, errno);
        if (!S_ISLNK(link_st.st_mode)) return p;
        struct stat folder_st{};
        if (::fstat(dir.fd, &folder_st) != 0) _save_refused(p, errno);
        if (!_may_follow(folder_st, link_st)) _planted_link(p);

        std::string to(256, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(link.fd, "", to.data(), to.size());
            if (n < 0) _save_refused(p, errno);
            if (static_cast<std::size_t>(n) < to.size()) {
                to.resize(static_cast<std::size_t>(n));
                break;
            }
            if (to.size() >= 65536) _save_refused(p, ENAMETOOLONG);
            to.resize(to.size() * 2);
        }
        const fs::path next(to);
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    _save_refused(path, ELOOP);
}

// Makes the rename durable. Folders that cannot be synced (EINVAL) are accepted.
void _sync_folder(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    _Fd d;
    d.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = d.fd < 0 ? errno : 0;
    if (!error && ::fsync(d.fd) != 0 && errno != EINVAL) error = errno;
    if (error) {
        _fail(fill_text(tr_text("Files", "„%1“ ist gespeichert, aber der Ordner „%2“ konnte nicht auf den Datenträger "
                                         "geschrieben werden: %3"),
                        {target.string(), folder.string(), describe_errno(error)}));
    }
}

// Writes a temporary file and renames it over target; old is the replaced file's
// status, or null for a new file.
void _replace(const fs::path& target, std::string_view bytes, const struct stat* old)
{
    _OwnFile temp;
    _Fd f;
    // A new file gets the usual mode (the umask applies). A replaced file's
    // content must be no more visible than it is now: the copy starts private and
    // gets the old mode before the first byte.
    f.fd = _create_beside(target, ".tmp-", old ? 0600 : 0666, temp);
    if (old) {
        // Owner first: changing it clears set-id bits that the mode then restores.
        // Only a privileged process may give the file away; keep at least the group.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            if (::fchown(f.fd, old->st_uid, old->st_gid) != 0 && ::fchown(f.fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
            }
        }
        if (::fchmod(f.fd, old->st_mode & 07777) != 0) _write_failed(target, errno);
    }
    if (const int e = _write_all(f.fd, bytes.data(), bytes.size(), 0)) _write_failed(target, e);
    if (::fsync(f.fd) != 0) _write_failed(target, errno);
    if (::close(f.release()) != 0) _write_failed(target, errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0) _write_failed(target, errno);
    temp.path.clear();
    _sync_folder(target);
}

// Rewrites a file with several names in place, so all of them keep seeing it. The
// old content waits in a copy beside it until the new one is on the disk.
void _rewrite_in_place(const fs::path& target, std::string_view bytes)
{
    _Fd f;
    f.fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (f.fd < 0) _write_failed(target, errno);
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) _write_failed(target, errno);
    if (!S_ISREG(st.st_mode)) _write_failed(target, EINVAL);

    _OwnFile backup;
    _Fd b;
    b.fd = _create_beside(target, ".alt-", 0600, backup);
    off_t old_size = 0;
    if (const int e = _copy_all(f.fd, b.fd, old_size)) _write_failed(target, e);
    if (::fsync(b.fd) != 0) _write_failed(target, errno);

    int error = _write_all(f.fd, bytes.data(), bytes.size(), 0);
    if (!error && ::ftruncate(f.fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
    if (!error && ::fsync(f.fd) != 0) error = errno;
    if (!error) return;

    off_t restored = 0;
    if (_copy_all(b.fd, f.fd, restored) == 0 && restored == old_size && ::ftruncate(f.fd, old_size) == 0 &&
        ::fsync(f.fd) == 0)
        _fail(fill_text(tr_text("Files", "„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt ist "
                                         "wiederhergestellt"),
                        {target.string(), describe_errno(error)}));
    const std::string kept = backup.path;
    backup.path.clear();
    _fail(fill_text(tr_text("Files", "„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt liegt in „%3“"),
                    {target.string(), describe_errno(error), kept}));
}

}  // namespace

void observe_created_files(void (*observer)(int fd))
{
    _creation_observer.store(observer);
}

std::filesystem::path save_destination(const std::filesystem::path& path)
{
    if (path.empty()) _fail(tr_text("Files", "Kein Dateiname angegeben"));
    return _resolve_links(path);
}

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes)
{
    const fs::path target = save_destination(path);
    struct stat st{};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (const int error = errno; !exists && error != ENOENT) _save_refused(target, error);
    if (exists && S_ISDIR(st.st_mode)) _fail(fill_text(tr_text("Files", "„%1“ ist ein Ordner"), {target.string()}));
    if (exists && !S_ISREG(st.st_mode))
        _fail(fill_text(tr_text("Files", "„%1“ ist keine gewöhnliche Datei (Gerät, FIFO oder Socket) und wird nicht "
                                         "ersetzt"),
                        {target.string()}));
    if (!target.has_filename()) _fail(fill_text(tr_text("Files", "„%1“ nennt keine Datei"), {target.string()}));
    if (exists && st.st_nlink > 1) {
        _rewrite_in_place(target, bytes);
        return;
    }
    _replace(target, bytes, exists ? &st : nullptr);
}

}  // namespace lumeva
