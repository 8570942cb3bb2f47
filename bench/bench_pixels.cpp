// SPDX-License-Identifier: GPL-3.0-or-later
// The bicubic scaling to the preview and the tag bitmap, each beside its plain
// double-precision form in the same run when the test support is built. The
// argument caps the vector unit (0 baseline, 1 AVX2).
#include "model/display.h"
#include "render/layer_ops.h"
#include "render/tag_bitmap.h"
#include "render/vector_unit.h"
#ifdef LUMEVA_HAVE_REFERENCE_PIXELS
#include "reference_pixels.h"
#endif

#include <benchmark/benchmark.h>

#include <random>

using namespace lumeva;

namespace {

// White with black bars and grey edges, as a composed layout looks.
RgbImage grey_scene()
{
    RgbImage img(DISPLAY_W, DISPLAY_H, 255);
    for (int y = 0; y < DISPLAY_H; ++y)
        for (int x = 0; x < DISPLAY_W; ++x) {
            const std::uint8_t v = ((x / 9 + y / 13) % 3 == 0) ? 0 : ((x + y) % 17 == 0 ? 128 : 255);
            std::uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = v;
        }
    return img;
}

RgbImage colour_noise()
{
    RgbImage img(DISPLAY_W, DISPLAY_H);
    std::mt19937 rng(7);
    for (auto& b : img.px) b = static_cast<std::uint8_t>(rng());
    return img;
}

using Resize = RgbImage (*)(const RgbImage&, int, int);
using Bits = std::vector<std::uint8_t> (*)(const RgbImage&);

// Caps the vector unit at the benchmark's argument for its lifetime.
class UnitCap {
public:
    explicit UnitCap(benchmark::State& state) : before_(limit_vector_unit(static_cast<VectorUnit>(state.range(0))))
    {
        if (static_cast<VectorUnit>(state.range(0)) > detected_vector_unit()) state.SkipWithError("unit not present");
    }
    ~UnitCap() { limit_vector_unit(before_); }

private:
    VectorUnit before_;
};

void BM_Bicubic(benchmark::State& state, Resize resize, const RgbImage& picture)
{
    const UnitCap cap(state);
    for (auto _ : state) benchmark::DoNotOptimize(resize(picture, PREVIEW_W, PREVIEW_H));
}

void BM_TagBitmap(benchmark::State& state, Bits bits, const RgbImage& picture)
{
    const UnitCap cap(state);
    for (auto _ : state) benchmark::DoNotOptimize(bits(picture));
}

BENCHMARK_CAPTURE(BM_Bicubic, GreyToPreview, resize_bicubic, grey_scene())->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bicubic, ColourToPreview, resize_bicubic, colour_noise())->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TagBitmap, Fast, image_to_dmn_bytes, colour_noise())->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
#ifdef LUMEVA_HAVE_REFERENCE_PIXELS
BENCHMARK_CAPTURE(BM_Bicubic, ReferenceGreyToPreview, test::reference_resize_bicubic, grey_scene())
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bicubic, ReferenceColourToPreview, test::reference_resize_bicubic, colour_noise())
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TagBitmap, Reference, test::reference_image_to_dmn_bytes, colour_noise())
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
