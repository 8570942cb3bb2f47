// SPDX-License-Identifier: GPL-3.0-or-later
// Dithering a tag-sized grey picture in each mode, the cached path a drag of
// another object takes, and a dithered picture drawn while it is being turned.
#include "model/display.h"
#include "render/dither.h"
#include "render/image_renderer.h"
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"

#include <QBuffer>
#include <QImage>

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

// The photo as the PNG bytes of an image record drawn at the display's size.
LayoutObject photo_record(Dither mode)
{
    const PictureGrey p = photo();
    QImage img(p.width, p.height, QImage::Format_Grayscale8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) img.scanLine(y)[x] = p.grey[static_cast<std::size_t>(y) * p.width + x];
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    LayoutObject o;
    o.type = ObjectKind::image;
    o.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
    o.width = DISPLAY_W;
    o.height = DISPLAY_H;
    o.dither = mode;
    o.threshold = 128;
    return o;
}

// One motion of a rotation drag: every event a new angle, so the picture is
// shaded anew each time.
void BM_TurnDitheredPicture(benchmark::State& state)
{
    LayoutObject o = photo_record(ALL_DITHERS[static_cast<std::size_t>(state.range(0))]);
    int step = 0;
    for (auto _ : state) {
        o.rotation = 20.0 + (step++ % 200) * 0.1;
        benchmark::DoNotOptimize(render_image_object(o));
    }
}
BENCHMARK(BM_TurnDitheredPicture)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// The same picture turned by a fixed angle while something else is dragged.
void BM_DrawTurnedDitheredPicture(benchmark::State& state)
{
    LayoutObject o = photo_record(Dither::FloydSteinberg);
    o.rotation = 30.0;
    for (auto _ : state) benchmark::DoNotOptimize(render_image_object(o));
}
BENCHMARK(BM_DrawTurnedDitheredPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
