// SPDX-License-Identifier: GPL-3.0-or-later
// Composition and tag bitmap: the work every preview update and every send does.
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace lumeva;

namespace {

// Times composing a layout of 20 rectangles and one PNG, and separately turning a pixel image into
// tag bytes. Both composition benchmarks build the same layout and differ in the picture's buffer:
// one keeps a single buffer for all passes, the other hands over a new copy in each. The tag
// bitmap benchmark fills its own image and needs no layout.
ImageBytes photo_png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Red rises across the width and green down the height, so x = 500 of 1000 gives red 127. The
    // XOR term adds fine detail in blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) * 7) & 255));
    QByteArray data;
    QBuffer buffer(&data);
    // QImage::save needs a device open for writing. The PNG lands in data, which is then copied
    // into the shared vector.
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

ObjectStore layout_with_rects_and_picture(const ImageBytes& picture)
{
    ObjectStore store;
    for (int i = 0; i < 20; ++i) {
        LayoutObject r;
        r.type = ObjectKind::rect;
        // The steps spread the rectangles out, and the remainder keeps y below 110: i = 16 gives
        // 112 % 110 = 2.
        r.x = (i * 13) % 280;
        r.y = (i * 7) % 110;
        r.width = 40 + i;
        r.height = 20 + i % 5;
        r.fill = i % 2 ? Colour::white : Colour::black;
        r.stroke = Colour::black;
        r.stroke_width = 2;
        // Cycles through 0, 15, 30 and 45, so upright and rotated rectangles are both drawn.
        r.rotation = (i % 4) * 15;
        store.add_front(r);
    }
    LayoutObject img;
    img.type = ObjectKind::image;
    img.image_bytes = picture;
    img.x = 100;
    img.y = 10;
    img.width = 100;
    img.height = 100;
    store.add_front(img);
    return store;
}

// A drag renders the same picture bytes again and again.
void BM_ComposeRectsAndPicture(benchmark::State& state)
{
    const ObjectStore store = layout_with_rects_and_picture(photo_png(1000, 1000));
    for (auto _ : state) benchmark::DoNotOptimize(compose_scene(store));
}
BENCHMARK(BM_ComposeRectsAndPicture)->Unit(benchmark::kMicrosecond);

// The first composition after loading or importing decodes the picture.
void BM_ComposeRectsAndFreshPicture(benchmark::State& state)
{
    // Encoded once; the passes below copy these bytes instead of writing the PNG again.
    const ImageBytes png = photo_png(1000, 1000);
    for (auto _ : state) {
        // Copying the bytes and building the store happen with the clock stopped.
        state.PauseTiming();
        const ObjectStore store =
            layout_with_rects_and_picture(std::make_shared<const std::vector<std::uint8_t>>(*png));
        state.ResumeTiming();
        benchmark::DoNotOptimize(compose_scene(store));
    }
}
BENCHMARK(BM_ComposeRectsAndFreshPicture)->Unit(benchmark::kMillisecond);

void BM_ImageToDmnBytes(benchmark::State& state)
{
    RgbImage img(296, 128);
    // 31 is odd, so the values run through all 256 before repeating, and the channels of a pixel
    // differ.
    for (std::size_t i = 0; i < img.px.size(); ++i) img.px[i] = static_cast<std::uint8_t>((i * 31) & 255);
    for (auto _ : state) benchmark::DoNotOptimize(image_to_dmn_bytes(img));
}
BENCHMARK(BM_ImageToDmnBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
