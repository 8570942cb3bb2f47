// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

// Saves to and reads from real file-system objects, in a temporary folder made afresh for each
// test. The helpers turn outcomes into plain values: a save gives an empty string or the error
// message, a read gives the text or a note, so expectations mostly compare strings. The usual path
// is to prepare a destination, save "NEW" over it, check content, mode or links, and then require
// that no hidden temporary file is left. Some tests change process-wide state, such as the umask,
// the file size limit or the creation observer, and guard objects put it back in their
// destructors.
void put(const fs::path& p, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the test goes on.
    std::ofstream(p, std::ios::binary) << text;
}

// The file's content, or a note that it cannot be read.
std::string content(const fs::path& p)
{
    try {
        // The second argument, 1048576, is well above the longest text saved here, which has
        // 100011 bytes.
        return read_file_text(p, 1 << 20);
    } catch (const LumevaError& e) {
        // The note equals none of the expected texts, so an unreadable file shows up as a mismatch
        // that carries its reason.
        return std::string("(unreadable: ") + e.what() + ")";
    }
}

struct stat status_of(const fs::path& p)
{
    struct stat st{};
    // lstat describes a link itself rather than its target. The zeroed struct gives mode 0 if the
    // call fails, since the expectation does not end the test.
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Where the symbolic link at p points; empty when p is none.
fs::path link_of(const fs::path& p)
{
    // With an error code the call gives an empty path instead of throwing when p is no link, so a
    // link replaced by a regular file shows as a mismatch.
    std::error_code ec;
    return fs::read_symlink(p, ec);
}

// The message of the failure of saving bytes at path; empty when it succeeded.
std::string save(const fs::path& path, const std::string& bytes)
{
    try {
        // Only LumevaError becomes a message; an exception of another type leaves this function
        // and fails the test.
        write_file_atomic(path, bytes);
        return {};
    } catch (const LumevaError& e) {
        return e.what();
    }
}

// Names of the writer's temporary files (hidden) left anywhere below dir.
std::vector<std::string> leftovers(const fs::path& dir)
{
    std::vector<std::string> hidden;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // rfind from position 0 can match only at the start, so ".x" counts and "x.lumeva" does
        // not. Test files must therefore not have names that begin with a dot.
        if (e.path().filename().string().rfind('.', 0) == 0) hidden.push_back(e.path().string());
    }
    return hidden;
}

// The umask can be read only by setting it, so it is 0 for a moment. It belongs to the whole
// process, so no other thread may create files between the two calls.
mode_t current_umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class FileIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string,
        // which then holds the folder's path.
        std::string tmpl = (fs::temp_directory_path() / "lumeva-file-io-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // The error code keeps a failed clean-up from throwing.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// A destination prepared in its own folder: the path to save at, or none when
// this machine cannot make it.
struct Destination {
    // Also the name of the case's folder, so it must be unique in the table and free of slashes.
    const char* name;
    std::function<std::optional<fs::path>(const fs::path& dir)> make;
    const char* error;  // a part of the expected message; empty when the save succeeds
    // Runs after the save whether it succeeded or was refused.
    std::function<void(const fs::path& dir)> check;
};

}  // namespace

// One table covers both outcomes. Refused destinations are checked as well, since they must still
// be what they were before the attempt.
TEST_F(FileIo, SavesRegularFilesThroughLinksAndRefusesEverythingElse)
{
    const bool root = ::geteuid() == 0;
    const std::vector<Destination> cases = {
        {"new file",
         [](const fs::path& d) { return d / "new.lumeva"; }, "",
         [](const fs::path& d) {
             EXPECT_EQ(content(d / "new.lumeva"), "NEW");
             // The mask 07777 drops the file type bits. With a umask of 022, a new file must have
             // 0666 & ~022 = 0644.
             EXPECT_EQ(status_of(d / "new.lumeva").st_mode & 07777, 0666 & ~current_umask());
         }},
        {"existing file keeps mode and owner",
         [root](const fs::path& d) {
             // Longer than "NEW", so that old bytes left behind the new ones would be noticed.
             put(d / "old.lumeva", "old content that is longer");
             fs::permissions(d / "old.lumeva", fs::perms(0640));
             // Only a privileged process can give a file away, so the owner is tested only then.
             if (root) {
                 EXPECT_EQ(::chown((d / "old.lumeva").c_str(), 4242, 4343), 0);
             }
             return d / "old.lumeva";
         },
         "",
         [root](const fs::path& d) {
             EXPECT_EQ(content(d / "old.lumeva"), "NEW");
             const struct stat st = status_of(d / "old.lumeva");
             // Under a umask of 022 a newly made file would have 0644, so 0640 shows that the mode
             // was carried over.
             EXPECT_EQ(st.st_mode & 07777, 0640u);
             if (root) {
                 EXPECT_EQ(st.st_uid, 4242u);
                 EXPECT_EQ(st.st_gid, 4343u);
             }
         }},
        {"relative link: the target is saved, the link stays",
         [](const fs::path& d) {
             put(d / "real.lumeva", "old");
             // A relative target counts from the link's folder, not from the working directory of
             // the process.
             fs::create_symlink("real.lumeva", d / "link.lumeva");
             return d / "link.lumeva";
         },
         "",
         [](const fs::path& d) {
             EXPECT_EQ(content(d / "real.lumeva"), "NEW");
             EXPECT_EQ(link_of(d / "link.lumeva"), "real.lumeva");
         }},
        {"chain of links into another folder",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             put(d / "sub" / "real.lumeva", "old");
             fs::create_symlink("sub/real.lumeva", d / "b");
             // The absolute link a leads to the relative link b, whose target counts from the
             // folder of b.
             fs::create_symlink(d / "b", d / "a");
             return d / "a";
         },
         "",
         [](const fs::path& d) {
             EXPECT_EQ(content(d / "sub" / "real.lumeva"), "NEW");
             EXPECT_EQ(link_of(d / "a"), d / "b");
             EXPECT_EQ(link_of(d / "b"), "sub/real.lumeva");
         }},
        {"dangling link: its target is created",
         [](const fs::path& d) {
             fs::create_symlink("made.lumeva", d / "link.lumeva");
             return d / "link.lumeva";
         },
         "",
         [](const fs::path& d) {
             EXPECT_EQ(content(d / "made.lumeva"), "NEW");
             EXPECT_EQ(link_of(d / "link.lumeva"), "made.lumeva");
         }},
        {"link loop",
         [](const fs::path& d) {
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return d / "a";
         },
         "Zu viele symbolische Verknüpfungen",
         [](const fs::path& d) { EXPECT_EQ(link_of(d / "a"), "b"); }},
        {"FIFO, refused without waiting for a reader",
         [](const fs::path& d) {
             // Opening a FIFO for writing normally waits for a reader, so a writer that opened it
             // that way before looking at its type would hang here.
             EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);
             return d / "fifo";
         },
         "keine gewöhnliche Datei",
         [](const fs::path& d) { EXPECT_TRUE(S_ISFIFO(status_of(d / "fifo").st_mode)); }},
        {"socket",
         [](const fs::path& d) -> std::optional<fs::path> {
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             const std::string p = (d / "sock").string();
             // sun_path has a fixed size and needs room for a closing NUL, which the zeroed addr
             // supplies. A longer path skips the case.
             if (p.size() >= sizeof addr.sun_path) return std::nullopt;
             p.copy(addr.sun_path, p.size());
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // bind creates the node in the folder, and closing the descriptor does not remove it,
             // so the save still meets a socket.
             const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             ::close(s);
             if (!bound) return std::nullopt;
             return d / "sock";
         },
         "keine gewöhnliche Datei",
         [](const fs::path& d) { EXPECT_TRUE(S_ISSOCK(status_of(d / "sock").st_mode)); }},
        {"device node",
         [root](const fs::path& d) -> std::optional<fs::path> {
             // A node of our own: a faulty writer would replace it, never the machine's.
             if (::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return d / "null";
             // Without the right to make one, the machine's cannot be replaced either.
             if (!root) return fs::path("/dev/null");
             // A privileged process could replace the machine's own node, so the case is skipped
             // rather than pointed at it.
             return std::nullopt;
         },
         "keine gewöhnliche Datei",
         [](const fs::path& d) {
             // Repeats the choice made when preparing the case: the own node if it was made,
             // otherwise the machine's.
             const fs::path node = fs::exists(d / "null") ? d / "null" : fs::path("/dev/null");
             EXPECT_TRUE(S_ISCHR(status_of(node).st_mode));
         }},
        {"folder",
         [](const fs::path& d) {
             // The inner folder makes the destination non-empty, and its survival shows that
             // nothing was removed.
             fs::create_directories(d / "taken.lumeva" / "inside");
             return d / "taken.lumeva";
         },
         "ist ein Ordner",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "taken.lumeva" / "inside")); }},
        {"missing folder: the message names it",
         [](const fs::path& d) { return d / "no" / "such" / "x.lumeva"; },
         "/no/such“ kann keine Datei angelegt werden: Datei oder Ordner nicht gefunden",
         [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "no")); }},
        {"empty name",
         [](const fs::path&) { return fs::path(); }, "Kein Dateiname angegeben",
         [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = dir_ / c.name;
        fs::create_directory(d);
        const std::optional<fs::path> target = c.make(d);
        if (!target) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this machine cannot make it here\n";
            continue;
        }
        const std::string error = save(*target, "NEW");
        // An empty expected message means that the save must succeed; otherwise a part of the
        // message is enough.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        c.check(d);
        EXPECT_EQ(leftovers(d), std::vector<std::string>{});
    }
}

// Putting a new file in place of one name would leave the other name with the old content. The
// unchanged inode number and the link count of 2 show that the file itself was rewritten.
TEST_F(FileIo, HardLinkedFileIsRewrittenSoEveryNameSeesIt)
{
    // An in-place rewrite must also shorten the file, which only longer old content can show.
    put(dir_ / "a.lumeva", "old content, longer than the new one");
    fs::create_hard_link(dir_ / "a.lumeva", dir_ / "b.lumeva");
    const ino_t inode = status_of(dir_ / "a.lumeva").st_ino;

    EXPECT_EQ(save(dir_ / "a.lumeva", "NEW"), "");
    EXPECT_EQ(content(dir_ / "b.lumeva"), "NEW");
    const struct stat st = status_of(dir_ / "a.lumeva");
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(leftovers(dir_), std::vector<std::string>{});
}

TEST_F(FileIo, FolderThatRefusesNewFilesIsNamed)
{
    // Even a privileged process cannot create files in /sys.
    if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no /sys on this machine";
    const std::string error = save("/sys/lumeva-test.png", "NEW");
    // The message must name the folder, since that is what refuses, and not the file that was
    // asked for.
    EXPECT_NE(error.find("Im Ordner „/sys“ kann keine Datei angelegt werden: "), std::string::npos) << error;
}

TEST_F(FileIo, FailedWriteKeepsTheEarlierContent)
{
    // A file size limit makes every write past 4 KiB fail with EFBIG.
    struct Limit {
        rlimit old{};
        void (*old_handler)(int) = nullptr;
        Limit()
        {
            ::getrlimit(RLIMIT_FSIZE, &old);
            // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so
            // that an oversized write comes back as an error instead.
            old_handler = std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is lowered. An unprivileged process could not raise a lowered
            // hard limit again.
            const rlimit small{4096, old.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Limit()
        {
            ::setrlimit(RLIMIT_FSIZE, &old);
            // Put back after the limit, so no write meets the small limit with the default handler
            // in place.
            std::signal(SIGXFSZ, old_handler);
        }
    };
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "hard-linked" : "single name");
        const fs::path d = dir_ / (hard_linked ? "linked" : "single");
        fs::create_directory(d);
        // Short enough to be written again under the limit of 4096 bytes.
        put(d / "x.lumeva", "old");
        if (hard_linked) fs::create_hard_link(d / "x.lumeva", d / "y.lumeva");
        std::string error;
        {
            // The limit ends with this block, so it does not touch what the test framework writes
            // afterwards.
            const Limit limit;
            // Twice the limit, so the first 4096 bytes can be written before the failure and the
            // earlier content is really at risk.
            error = save(d / "x.lumeva", std::string(8192, 'n'));
        }
        EXPECT_NE(error.find("„" + (d / "x.lumeva").string() + "“ konnte nicht geschrieben werden: Die Datei ist zu groß"),
                  std::string::npos)
            << error;
        if (hard_linked) {
            EXPECT_NE(error.find("der frühere Inhalt ist wiederhergestellt"), std::string::npos) << error;
        }
        EXPECT_EQ(content(d / "x.lumeva"), "old");
        EXPECT_EQ(leftovers(d), std::vector<std::string>{});
    }
}

TEST_F(FileIo, ContentInPiecesIsWrittenWholeOrAPieceThatCannotBeMadeKeepsTheEarlierContent)
{
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "hard-linked" : "single name");
        const fs::path d = dir_ / (hard_linked ? "linked" : "single");
        fs::create_directory(d);
        put(d / "x.lumeva", "old content");
        if (hard_linked) fs::create_hard_link(d / "x.lumeva", d / "y.lumeva");

        // Three pieces, then the end.
        const std::vector<std::string> parts = {"first ", std::string(100000, 'm'), " last"};
        std::size_t next = 0;
        // The source is called until it gives an empty view: here three pieces, then the end on
        // the fourth call. The views point into parts, which outlives the save.
        write_file_atomic(d / "x.lumeva", ContentPieces([&]() -> std::string_view {
            return next < parts.size() ? std::string_view(parts[next++]) : std::string_view();
        }));
        EXPECT_EQ(content(d / "x.lumeva"), parts[0] + parts[1] + parts[2]);

        // The second piece cannot be made: the file keeps what it held.
        int calls = 0;
        const ContentPieces failing = [&]() -> std::string_view {
            // The first piece has already been handed over by then, so the writer must give up
            // work it has begun.
            if (++calls == 2) throw std::bad_alloc();
            return "new";
        };
        // The bad_alloc from the source must reach the caller as a LumevaError.
        EXPECT_THROW(write_file_atomic(d / "x.lumeva", failing), LumevaError);
        EXPECT_EQ(content(d / "x.lumeva"), parts[0] + parts[1] + parts[2]);
        EXPECT_EQ(leftovers(d), std::vector<std::string>{});
    }
}

TEST_F(FileIo, ReadingAFifoWithoutWriterEndsAtOnce)
{
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    // Nobody writes to the FIFO, so a blocking open would wait here for ever; the read must end
    // with empty text.
    EXPECT_EQ(read_file_text(dir_ / "fifo", 1 << 20), "");
}

namespace {

// Another user than the one running the tests (nobody).
constexpr uid_t OTHER_USER = 65534;

// A sticky folder that anyone may write to, as the system's temporary folder is.
fs::path make_shared_folder(const fs::path& at, mode_t mode = 01777)
{
    fs::create_directory(at);
    // The umask takes bits from the mode of a newly created folder, so the exact mode is set
    // afterwards.
    EXPECT_EQ(::chmod(at.c_str(), mode), 0);
    return at;
}

// A symbolic link at link to target, owned by owner.
void make_link(const fs::path& target, const fs::path& link, uid_t owner)
{
    fs::create_symlink(target, link);
    if (owner != ::geteuid()) {
        // lchown changes the link and not its target; a group of -1 leaves the group as it is.
        EXPECT_EQ(::lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0) << link;
    }
}

}  // namespace

TEST_F(FileIo, LinksInSharedFoldersAreFollowedOnlyWhenTheirOwnerIsTrusted)
{
    // Only a privileged process can give a link or a folder to another user.
    const bool root = ::geteuid() == 0;
    const uid_t me = ::geteuid();
    struct Case {
        const char* name;
        // A link is refused only if its folder is both sticky and writable for everyone. 0777
        // lacks the first and 01770 the second, so both are followed.
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool dangling;  // the link names a file that does not exist yet
        bool followed;
    };
    const std::vector<Case> cases = {
        {"another user's link in a shared folder", 01777, me, OTHER_USER, false, false},
        {"another user's dangling link in a shared folder", 01777, me, OTHER_USER, true, false},
        {"own link in a shared folder", 01777, me, me, false, true},
        {"the folder owner's link in a shared folder", 01777, OTHER_USER, OTHER_USER, false, true},
        {"another user's link in a folder anyone may write to, not sticky", 0777, me, OTHER_USER, false, true},
        {"another user's link in a sticky folder only its group may write to", 01770, me, OTHER_USER, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without privileges only the case in which the process owns both folder and link can run.
        if (!root && (c.folder_owner != me || c.link_owner != me)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs a privileged process\n";
            continue;
        }
        const fs::path d = dir_ / c.name;
        fs::create_directories(d / "private");
        const fs::path secret = d / "private" / "secret";
        if (!c.dangling) {
            put(secret, "secret");
            // A followed save must keep this mode, which is checked below.
            fs::permissions(secret, fs::perms(0600));
        }
        const fs::path shared = make_shared_folder(d / "shared", c.folder_mode);
        if (c.folder_owner != me) {
            ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
        }
        // Even for a dangling link the target's folder exists, so only the refusal keeps the file
        // from being created.
        make_link(secret, shared / "link.png", c.link_owner);

        const std::string error = save(shared / "link.png", "NEW");
        if (c.followed) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(content(secret), "NEW");
            EXPECT_EQ(status_of(secret).st_mode & 07777, 0600u);
        } else {
            EXPECT_EQ(error, "„" + (shared / "link.png").string() +
                                 "“ kann nicht gespeichert werden: Die symbolische Verknüpfung liegt in einem Ordner, "
                                 "in dem alle Dateien anlegen dürfen, und gehört weder dem Besitzer des Ordners noch "
                                 "Ihnen");
            if (c.dangling) {
                // symlink_status does not follow links, so this requires that nothing at all has
                // appeared under the name.
                EXPECT_FALSE(fs::exists(fs::symlink_status(secret)));
            } else {
                EXPECT_EQ(content(secret), "secret");
            }
        }
        // Followed or refused, the link itself must stay as it was.
        EXPECT_EQ(link_of(shared / "link.png"), secret);
        EXPECT_EQ(leftovers(d), std::vector<std::string>{});
    }
}

TEST_F(FileIo, EveryLinkOnTheWayIsJudged)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a link to another user";
    // Each case makes its links in d, with the private file d/private/secret and
    // the shared folder d/shared, and gives the path to save at and the planted link.
    struct Case {
        const char* name;
        std::function<std::pair<fs::path, fs::path>(const fs::path& d)> make;
    };
    const std::vector<Case> cases = {
        {"planted link, then an own one",
         [](const fs::path& d) {
             // The next link does not exist yet, which is no obstacle, since a link may name a
             // missing target.
             make_link(d / "shared" / "own", d / "shared" / "planted", OTHER_USER);
             make_link(d / "private" / "secret", d / "shared" / "own", ::geteuid());
             return std::pair{d / "shared" / "planted", d / "shared" / "planted"};
         }},
        {"own link, then a planted one",
         [](const fs::path& d) {
             // The first link lies outside the shared folder and is accepted, so the refusal must
             // come from the second step.
             make_link(d / "shared" / "planted", d / "own", ::geteuid());
             make_link(d / "private" / "secret", d / "shared" / "planted", OTHER_USER);
             return std::pair{d / "own", d / "shared" / "planted"};
         }},
        {"planted link to a folder on the way",
         [](const fs::path& d) {
             // Here the planted link is a folder in the middle of the path, and the last part is a
             // regular file.
             make_link(d / "private", d / "shared" / "planted", OTHER_USER);
             return std::pair{d / "shared" / "planted" / "secret", d / "shared" / "planted"};
         }},
        {"own link to a folder whose link on the way is planted",
         [](const fs::path& d) {
             make_link(d / "private", d / "shared" / "planted", OTHER_USER);
             // The planted link appears only once this one is resolved, to
             // d/shared/planted/secret.
             make_link("shared/planted/secret", d / "own", ::geteuid());
             return std::pair{d / "own", d / "shared" / "planted"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = dir_ / c.name;
        fs::create_directories(d / "private");
        put(d / "private" / "secret", "secret");
        make_shared_folder(d / "shared");
        const auto [at, planted] = c.make(d);

        const std::string error = save(at, "NEW");
        // The message names the planted link, even where the save was asked for at another path.
        EXPECT_NE(error.find("„" + planted.string() + "“ kann nicht gespeichert werden: Die symbolische"),
                  std::string::npos)
            << error;
        EXPECT_EQ(content(d / "private" / "secret"), "secret");
        EXPECT_EQ(leftovers(d), std::vector<std::string>{});
    }
}

namespace {

// The modes the files created by the writer had right after their creation.
std::vector<mode_t> created_modes;

// Called with the descriptor of a file just created, so the mode is read before later steps can
// change it.
void record_mode(int fd)
{
    struct stat st{};
    EXPECT_EQ(::fstat(fd, &st), 0);
    created_modes.push_back(st.st_mode & 07777);
}

}  // namespace

TEST_F(FileIo, NewContentIsNeverMoreVisibleThanTheOld)
{
    // The usual umask, under which a file is created readable by everyone.
    struct Umask {
        // The initializer sets 022 and keeps the earlier mask for the destructor.
        mode_t old = ::umask(022);
        ~Umask() { ::umask(old); }
    } umask;
    struct Observer {
        Observer() { observe_created_files(record_mode); }
        // Takes the observer away even if the test ends early, so that later tests record nothing.
        ~Observer() { observe_created_files(nullptr); }
    } observer;
    struct Case {
        const char* name;
        std::optional<mode_t> old_mode;  // none: a new file
        bool hard_linked;
        mode_t saved_mode;
    };
    const std::vector<Case> cases = {
        {"private file", 0600, false, 0600},
        {"file for everyone", 0644, false, 0644},
        {"file for the group", 0640, false, 0640},
        {"read-only file", 0400, false, 0400},
        {"new file", std::nullopt, false, 0644},
        {"private hard-linked file", 0600, true, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / c.name;
        if (c.old_mode) {
            put(target, "old");
            // Set after the content is written, since an unprivileged process could not open a
            // file of mode 0400 for writing.
            fs::permissions(target, fs::perms(*c.old_mode));
            if (c.hard_linked) fs::create_hard_link(target, dir_ / (std::string(c.name) + " 2"));
        }
        // Drops the modes of the case before, so that each case is judged by its own files.
        created_modes.clear();
        EXPECT_EQ(save(target, "NEW"), "");
        EXPECT_EQ(content(target), "NEW");
        EXPECT_EQ(status_of(target).st_mode & 07777, c.saved_mode);
        // Without a recorded file the loop below would pass without checking anything.
        EXPECT_FALSE(created_modes.empty());
        // The files belong to this process, so only what group and others may do
        // matters: never more than they may do with the saved file.
        for (const mode_t created : created_modes) {
            // With a saved mode of 0640, a file created as 0644 leaves 0644 & 077 & ~0640 = 04 and
            // fails, while 0600 leaves 0.
            EXPECT_EQ(created & 077 & ~c.saved_mode, 0u) << std::oct << created;
        }
    }
}
