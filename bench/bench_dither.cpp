// Dithering a tag-sized grey picture in each mode, and the cached path a drag
// of another object takes.
#include "model/display.h"
#include "render/dither.h"
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace lumeva;

namespace {

PictureGrey photo()
{
    PictureGrey p;
    p.width = DISPLAY_W;
    p.height = DISPLAY_H;
    p.grey.resize(static_cast<std::size_t>(DISPLAY_W) * DISPLAY_H);
    std::mt19937 rng(3);
    for (int y = 0; y < DISPLAY_H; ++y)
        for (int x = 0; x < DISPLAY_W; ++x)
            p.grey[static_cast<std::size_t>(y) * DISPLAY_W + x] = static_cast<std::uint8_t>((x + y) % 256 ^ (rng() & 15));
    return p;
}

void BM_Dither(benchmark::State& state)
{
    const PictureGrey p = photo();
    const Dither mode = ALL_DITHERS[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(dither_grey(p.grey, p.transparent, p.width, p.height, mode, 128));
}
BENCHMARK(BM_Dither)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ShadedMaskCached(benchmark::State& state)
{
    const PictureGrey p = photo();
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    for (auto _ : state)
        benchmark::DoNotOptimize(cached_shaded_mask(bytes, p, {DISPLAY_W, DISPLAY_H}, Dither::FloydSteinberg, 128));
}
BENCHMARK(BM_ShadedMaskCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
