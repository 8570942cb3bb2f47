// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the file a save writes to without following a planted link.
#include "model/save_place.h"

#include "model/errors.h"
#include "model/translate.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <vector>

namespace lumeva {

namespace {

namespace fs = std::filesystem;

// Longer chains of links than this are not followed.
constexpr int MAX_LINK_HOPS = 40;

[[noreturn]] void _planted_link(const fs::path& link)
{
    throw LumevaError(fill_text(tr_text("Files", "„%1“ kann nicht gespeichert werden: Die symbolische Verknüpfung "
                                                 "liegt in einem Ordner, in dem alle Dateien anlegen dürfen, und "
                                                 "gehört weder dem Besitzer des Ordners noch Ihnen"),
                                {link.string()}));
}

// In a sticky folder that anyone may write to, only a link of the folder's owner
// or of this process is followed, so that nobody can plant a link there that
// sends a save to a file of the one saving.
bool _may_follow(const struct stat& folder, const struct stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == folder.st_uid || link.st_uid == ::geteuid();
}

// Reads the link open at fd (O_PATH) into to; returns 0 or the errno value.
int _read_link(int fd, std::string& to)
{
    to.assign(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(fd, "", to.data(), to.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < to.size()) {
            to.resize(static_cast<std::size_t>(n));
            return 0;
        }
        if (to.size() >= 65536) return ENAMETOOLONG;
        to.resize(to.size() * 2);
    }
}

// A walk through folders, each reached from a descriptor of the one before, so
// nothing on the way can be swapped between its check and its use.
struct _Walk {
    FileDescriptor at;  // the folder reached
    fs::path at_shown;  // its path, for messages
    int hops = 0;

    // Judges the link open at link (status st, path shown) in the folder reached
    // and reads where it points; returns 0 or the errno value.
    int follow(int link, const struct stat& st, const fs::path& shown, std::string& to)
    {
        struct stat folder{};
        if (::fstat(at.get(), &folder) != 0) return errno;
        if (!_may_follow(folder, st)) _planted_link(shown);
        if (++hops > MAX_LINK_HOPS) return ELOOP;
        return _read_link(link, to);
    }

    // Goes into the folder at path: from the root when it is absolute, else from
    // the folder reached (the working folder at first). Returns 0 or the errno value.
    int enter(const fs::path& path)
    {
        std::deque<fs::path> names;
        auto put_first = [&](const fs::path& p) {
            if (p.is_absolute() || !at.valid()) {
                at.reset(::open(p.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!at.valid()) return errno;
                at_shown = p.is_absolute() ? fs::path("/") : fs::path();
            }
            const fs::path relative = p.relative_path();
            const std::vector<fs::path> parts(relative.begin(), relative.end());
            names.insert(names.begin(), parts.begin(), parts.end());
            return 0;
        };
        if (const int e = put_first(path)) return e;
        while (!names.empty()) {
            const fs::path name = names.front();
            names.pop_front();
            if (name.empty() || name == ".") continue;
            FileDescriptor next(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!next.valid()) return errno;
            struct stat st{};
            if (::fstat(next.get(), &st) != 0) return errno;
            const fs::path shown = at_shown / name;
            if (S_ISLNK(st.st_mode)) {
                std::string to;
                if (const int e = follow(next.get(), st, shown, to)) return e;
                if (const int e = put_first(fs::path(to))) return e;
                continue;
            }
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            at = std::move(next);
            at_shown = shown;
        }
        return 0;
    }
};

}  // namespace

int find_save_place(const std::filesystem::path& path, SavePlace& place)
{
    fs::path p = path;
    int hops = 0;
    for (;;) {
        place.shown = p;
        const fs::path name = p.filename();
        if (name.empty() || name == "." || name == "..") {
            struct stat st{};
            return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        }
        _Walk walk;
        walk.hops = hops;
        if (const int e = walk.enter(p.parent_path())) return e;
        FileDescriptor file(::openat(walk.at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st{};
        if (!file.valid() && errno != ENOENT) return errno;
        if (file.valid() && ::fstat(file.get(), &st) != 0) return errno;
        if (file.valid() && S_ISLNK(st.st_mode)) {
            std::string to;
            if (const int e = walk.follow(file.get(), st, p, to)) return e;
            hops = walk.hops;
            const fs::path next(to);
            p = next.is_absolute() ? next : p.parent_path() / next;
            continue;
        }
        place.folder = std::move(walk.at);
        place.name = name.string();
        place.exists = file.valid();
        place.status = st;
        return 0;
    }
}

}  // namespace lumeva
