// SPDX-License-Identifier: GPL-3.0-or-later
// Starts build/bin/lumeva on the offscreen platform as a child process, which
// writes "painted" once its window has been painted (LUMEVA_FIRST_PAINT).
// LUMEVA_BENCH_PLATFORM=xcb (with DISPLAY, see run_xvfb.sh) starts it on an X
// server instead.
// BM_StartToFirstPaint: wall time from the start of the process to that line;
// BM_MinimalWindowToFirstPaint the same for an empty Qt window, the floor of
// the toolkit and the dynamic linker.
// BM_IdleFootprint: the shared libraries mapped and the resident memory one
// second after the first paint.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int PAINT_TIMEOUT_MS = 10000;

// A running editor; killed and reaped when it goes.
class Editor {
public:
    explicit Editor(const char* program = LUMEVA_EDITOR)
    {
        const char* platform = std::getenv("LUMEVA_BENCH_PLATFORM");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) && std::strncmp(*e, "LUMEVA_FIRST_PAINT=", 19))
                env.emplace_back(*e);
        }
        env.emplace_back(std::string("QT_QPA_PLATFORM=") + (platform ? platform : "offscreen"));
        env.emplace_back("LUMEVA_FIRST_PAINT=report");
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);

        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
    }
    ~Editor()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Waits for the "painted" line; false when the editor ends or stays silent.
    bool wait_for_paint()
    {
        if (pid_ <= 0 || out_ < 0) return false;
        std::string got;
        for (;;) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, PAINT_TIMEOUT_MS) <= 0) return false;
            char buf[256];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            got.append(buf, static_cast<size_t>(n));
            if (got.find("painted\n") != std::string::npos) return true;
        }
    }

    // The distinct shared libraries in the process's memory map.
    int mapped_libraries() const
    {
        std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
        std::set<std::string> libraries;
        std::string line;
        while (std::getline(maps, line)) {
            const size_t slash = line.find('/');
            if (slash == std::string::npos) continue;
            const std::string path = line.substr(slash);
            if (path.find(".so") != std::string::npos) libraries.insert(path);
        }
        return static_cast<int>(libraries.size());
    }

    // VmRSS in megabytes (10^6 bytes).
    double resident_mb() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024 / 1e6;
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

void start_to_first_paint(benchmark::State& state, const char* program)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Editor editor(program);
        if (!editor.wait_for_paint()) {
            state.SkipWithError("the editor did not paint");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
void BM_StartToFirstPaint(benchmark::State& state)
{
    start_to_first_paint(state, LUMEVA_EDITOR);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MinimalWindowToFirstPaint(benchmark::State& state)
{
    start_to_first_paint(state, LUMEVA_MINIMAL_WINDOW);
}
BENCHMARK(BM_MinimalWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleFootprint(benchmark::State& state)
{
    double libraries = 0, rss = 0;
    for (auto _ : state) {
        Editor editor;
        if (!editor.wait_for_paint()) {
            state.SkipWithError("the editor did not paint");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        libraries += editor.mapped_libraries();
        rss += editor.resident_mb();
    }
    state.counters["shared_libraries"] = benchmark::Counter(libraries, benchmark::Counter::kAvgIterations);
    state.counters["idle_rss_MB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFootprint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
