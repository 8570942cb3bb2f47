// SPDX-License-Identifier: GPL-3.0-or-later
// Starts build/bin/lumeva on the offscreen platform as a child process, which
// writes "painted" once its window has been painted (LUMEVA_FIRST_PAINT).
// LUMEVA_BENCH_PLATFORM=xcb (with DISPLAY, see run_xvfb.sh) starts it on an X
// server instead. LUMEVA_BENCH_EDITOR names another editor program to start
// (an older build, to compare it in the same run).
// BM_StartToFirstPaint: wall time from the start of the process to that line;
// BM_MinimalWindowToFirstPaint the same for an empty Qt window, the floor of
// the toolkit and the dynamic linker.
// BM_EditorBesideMinimalWindow: both, one start of each in turn, so that a busy
// machine slows both alike: medians and quartiles of each, the median of the
// ratio of each pair, and the processor time each took up to its first paint.
// BM_IdleFootprint: the shared libraries mapped and the resident memory one
// second after the first paint.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int PAINT_TIMEOUT_MS = 10000;

const char* _editor_program()
{
    const char* other = std::getenv("LUMEVA_BENCH_EDITOR");
    return other && *other ? other : LUMEVA_EDITOR;
}

// A running editor; killed and reaped when it goes.
class Editor {
public:
    explicit Editor(const char* program = _editor_program())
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

    // The processor time of all its threads so far, in milliseconds.
    double cpu_ms() const
    {
        double ns = 0;
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
            std::ifstream stat(task.path() / "schedstat");
            double run = 0;
            if (stat >> run) ns += run;
        }
        return ns / 1e6;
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
    start_to_first_paint(state, _editor_program());
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MinimalWindowToFirstPaint(benchmark::State& state)
{
    start_to_first_paint(state, LUMEVA_MINIMAL_WINDOW);
}
BENCHMARK(BM_MinimalWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The value below which the given share of the sorted values lies.
double _quantile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

void BM_EditorBesideMinimalWindow(benchmark::State& state)
{
    constexpr int PAIRS = 30;
    std::vector<double> editor, minimal, ratio, editor_cpu, minimal_cpu, cpu_ratio;
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            double wall[2], cpu[2];
            const char* programs[2] = {_editor_program(), LUMEVA_MINIMAL_WINDOW};
            for (int p = 0; p < 2; ++p) {
                const auto start = std::chrono::steady_clock::now();
                Editor run(programs[p]);
                if (!run.wait_for_paint()) {
                    state.SkipWithError("a program did not paint");
                    return;
                }
                wall[p] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                cpu[p] = run.cpu_ms();
            }
            editor.push_back(wall[0]);
            minimal.push_back(wall[1]);
            ratio.push_back(wall[0] / wall[1]);
            editor_cpu.push_back(cpu[0]);
            minimal_cpu.push_back(cpu[1]);
            cpu_ratio.push_back(cpu[0] / cpu[1]);
        }
    }
    state.counters["editor_ms"] = _quantile(editor, 0.5);
    state.counters["editor_q1_ms"] = _quantile(editor, 0.25);
    state.counters["editor_q3_ms"] = _quantile(editor, 0.75);
    state.counters["minimal_ms"] = _quantile(minimal, 0.5);
    state.counters["minimal_q1_ms"] = _quantile(minimal, 0.25);
    state.counters["minimal_q3_ms"] = _quantile(minimal, 0.75);
    state.counters["ratio"] = _quantile(ratio, 0.5);
    state.counters["editor_cpu_ms"] = _quantile(editor_cpu, 0.5);
    state.counters["minimal_cpu_ms"] = _quantile(minimal_cpu, 0.5);
    state.counters["cpu_ratio"] = _quantile(cpu_ratio, 0.5);
}
BENCHMARK(BM_EditorBesideMinimalWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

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
