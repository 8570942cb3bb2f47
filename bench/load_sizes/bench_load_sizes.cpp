// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and normalizing the layouts in the folder LUMEVA_LAYOUTS (made by
// make_layouts.py), to set beside reference.py over the same files: every size
// should cost the same per byte.
#include "model/layout_file.h"
#include "render/base_size.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lumeva;

namespace {

void load(benchmark::State& state, const std::filesystem::path& path)
{
    for (auto _ : state) benchmark::DoNotOptimize(store_from_document(read_layout_file(path)));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// What lumeva-cli normalize does: load, then write the file as the editor saves it.
void normalize(benchmark::State& state, const std::filesystem::path& path)
{
    const auto out = std::filesystem::temp_directory_path() / ("lumeva_bench_normalize_" + std::to_string(::getpid()));
    const BaseSizeMeasurer measure = layout_measurer();
    for (auto _ : state) save_layout_file(out, store_from_document(read_layout_file(path)), measure);
    std::filesystem::remove(out);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = std::getenv("LUMEVA_LAYOUTS");
    std::vector<std::filesystem::path> files;
    if (folder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".lumeva") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.stem().string();
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), load, path)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Normalize/" + name).c_str(), normalize, path)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
