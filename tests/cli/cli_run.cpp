// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include "model/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the tool as a child process and hands back its exit code, stdout and stderr. The argument
// list, environment and descriptor changes are assembled first; then posix_spawn starts the tool,
// waitpid blocks until it ends, and the captured files are read and deleted. Output goes through
// files, not pipes, so a child that writes a lot cannot stall on a full pipe while the parent
// waits. The file names are fixed, so two runs must not share a capture folder at the same time.
extern char** environ;

namespace lumeva::test {

namespace fs = std::filesystem;

namespace {

// This process's environment with the changes applied: a variable named in
// changes is dropped, and set again when it has a value.
std::vector<std::string> _child_environment(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& change : changes) changed = changed || change.first == name;
        if (!changed) env.emplace_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (value) env.push_back(name + "=" + *value);
    }
    return env;
}

// Builds the null-terminated array that exec-style calls expect. The pointers borrow the strings'
// buffers, so the vector passed in must outlive the result and must not change meanwhile.
std::vector<char*> _pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Owns the spawn file actions.
struct _FileActions {
    posix_spawn_file_actions_t actions;
    _FileActions() { posix_spawn_file_actions_init(&actions); }
    ~_FileActions() { posix_spawn_file_actions_destroy(&actions); }
    _FileActions(const _FileActions&) = delete;
    _FileActions& operator=(const _FileActions&) = delete;
};

}  // namespace

CliRun run_cli(const fs::path& capture_dir, const std::vector<std::string>& args, const CliStart& start)
{
    CliRun r;
    const std::string out = (capture_dir / "cli-stdout").string();
    const std::string err = (capture_dir / "cli-stderr").string();
    // Everything the child needs is made here: posix_spawn only opens, moves and
    // closes descriptors and changes folder before it runs the tool.
    std::vector<std::string> argv_strings{LUMEVA_CLI};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv = _pointers(argv_strings);
    std::vector<std::string> env_strings = _child_environment(start.env);
    std::vector<char*> envp = _pointers(env_strings);

    _FileActions files;
    const std::string in = (capture_dir / "cli-stdin").string();
    if (start.in) {
        write_file_atomic(in, *start.in);
        posix_spawn_file_actions_addopen(&files.actions, 0, in.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&files.actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    switch (start.out) {
    case CliStdout::captured:
        posix_spawn_file_actions_addopen(&files.actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        break;
    case CliStdout::full_device:
        // Writes to /dev/full fail with ENOSPC, which lets a test see how the tool handles output
        // it cannot write.
        posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case CliStdout::closed:
        posix_spawn_file_actions_addclose(&files.actions, 1);
        break;
    }
    // A working folder that is to be gone is opened, then removed: the child
    // starts in the removed folder through the open descriptor.
    int cwd_fd = -1;
    if (!start.cwd.empty()) {
        if (start.remove_cwd) {
            // The order matters: after rmdir the path can no longer be opened. O_CLOEXEC leaves
            // the descriptor usable for the child's fchdir and closes it at exec, so the tool does
            // not inherit it. rmdir also demands that the folder be empty.
            cwd_fd = ::open(start.cwd.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (cwd_fd < 0 || ::rmdir(start.cwd.c_str()) != 0) {
                ADD_FAILURE() << "the working folder could not be prepared: " << std::strerror(errno);
                if (cwd_fd >= 0) ::close(cwd_fd);
                return r;
            }
            posix_spawn_file_actions_addfchdir_np(&files.actions, cwd_fd);
        } else {
            posix_spawn_file_actions_addchdir_np(&files.actions, start.cwd.c_str());
        }
    }

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &files.actions, nullptr, argv.data(), envp.data());
    if (cwd_fd >= 0) ::close(cwd_fd);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) {
        // posix_spawn returns its error number while waitpid sets errno, hence the choice.
        ADD_FAILURE() << "lumeva-cli could not be started: " << std::strerror(spawned ? spawned : errno);
        return r;
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ec;
    // stdout has a file only when it was captured; otherwise r.out stays empty. Deleting the files
    // below keeps a later run in the same folder from picking up old output.
    if (fs::exists(out, ec)) r.out = read_file_text(out, 1 << 26);
    r.err = read_file_text(err, 1 << 20);
    fs::remove(out, ec);
    fs::remove(err, ec);
    fs::remove(in, ec);
    return r;
}

}  // namespace lumeva::test
