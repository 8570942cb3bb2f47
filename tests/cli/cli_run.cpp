#include "cli_run.h"

#include "model/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumeva::test {

namespace fs = std::filesystem;

CliRun run_cli(const fs::path& capture_dir, const std::vector<std::string>& args, const CliStart& start)
{
    const std::string out = (capture_dir / "cli-stdout").string();
    const std::string err = (capture_dir / "cli-stderr").string();
    std::vector<char*> argv{const_cast<char*>(LUMEVA_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (e < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        ::close(e);
        if (start.out == CliStdout::closed) {
            ::close(1);
        } else {
            const int o = start.out == CliStdout::full_device ? ::open("/dev/full", O_WRONLY)
                                                               : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || ::dup2(o, 1) < 0) ::_exit(127);
            ::close(o);
        }
        for (const auto& [name, value] : start.env) {
            if (value ? ::setenv(name.c_str(), value->c_str(), 1) != 0 : ::unsetenv(name.c_str()) != 0) ::_exit(127);
        }
        if (!start.cwd.empty() && ::chdir(start.cwd.c_str()) != 0) ::_exit(127);
        if (start.remove_cwd && ::rmdir(start.cwd.c_str()) != 0) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    CliRun r;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "lumeva-cli could not be started";
        return r;
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ec;
    if (fs::exists(out, ec)) r.out = read_file_text(out, 1 << 26);
    r.err = read_file_text(err, 1 << 20);
    fs::remove(out, ec);
    fs::remove(err, ec);
    return r;
}

}  // namespace lumeva::test
