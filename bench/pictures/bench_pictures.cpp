// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on the render path. The photos are generated here: gradients with
// shapes, so the decoder and the threshold see varied pixels.
#include "big_pictures.h"

#include "render/jpeg_mask.h"
#include "render/picture_decoder.h"
#include "render/scene.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <utility>

using namespace lumeva;

namespace {

// A w × h photograph-like JPEG; seed varies the picture so no two share bytes.
ImageBytes photo_jpeg(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(20 + seed * 9, 40, 60));
    g.setColorAt(0.5, QColor(240, 230 - seed * 5, 200));
    g.setColorAt(1, QColor(60, 20, 10 + seed * 11));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor((i * 37 + seed) % 256, (i * 91) % 256, (i * 53) % 256));
        p.drawEllipse(QPoint((i * 397 + seed * 71) % w, (i * 631) % h), w / 22 + i * 7, h / 25 + i * 5);
    }
    p.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

// Generated once per size and seed: a 12 MP JPEG takes a while to write.
const ImageBytes& cached_photo(int w, int h, int seed)
{
    static std::map<std::tuple<int, int, int>, ImageBytes> photos;
    auto& slot = photos[{w, h, seed}];
    if (!slot) slot = photo_jpeg(w, h, seed);
    return slot;
}

// An image record fitted into a third of the display, as an import stores it.
LayoutObject picture_record(ImageBytes bytes, int i)
{
    LayoutObject o;
    o.type = ObjectType::IMAGE;
    o.image_bytes = std::move(bytes);
    o.x = (i % 3) * 99;
    o.y = (i / 3) * 43;
    o.width = 98;
    o.height = 42;
    o.background = Colour::transparent;
    return o;
}

// One drag motion event over a layout of N different 1 MP pictures: the dragged
// picture moves by one pixel and the scene is composed again.
void BM_DragOverPictures(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ObjectStore store;
    std::string dragged;
    for (int i = 0; i < n; ++i) dragged = store.add_front(picture_record(cached_photo(1000, 1000, i), i));
    compose_scene(store);  // the pictures were decoded when they were placed
    int step = 0;
    for (auto _ : state) {
        store.get_object(dragged)->x = 100 + (step++ % 50);
        DrawnBoxMap boxes;
        benchmark::DoNotOptimize(compose_scene(store, &boxes));
    }
}
BENCHMARK(BM_DragOverPictures)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

// A re-render of a layout holding nine copies of one 12 MP photo. Duplicated
// records share the bytes; a layout file read back holds nine equal buffers.
void BM_NineCopiesOf12MP(benchmark::State& state)
{
    const bool from_file = state.range(0) != 0;
    const ImageBytes& photo = cached_photo(4000, 3000, 0);
    ObjectStore store;
    for (int i = 0; i < 9; ++i)
        store.add_front(picture_record(from_file ? std::make_shared<const std::vector<std::uint8_t>>(*photo) : photo, i));
    compose_scene(store);
    for (auto _ : state) benchmark::DoNotOptimize(compose_scene(store));
}
BENCHMARK(BM_NineCopiesOf12MP)->ArgName("equal_buffers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first render of a freshly imported 12 MP JPEG: decode and threshold.
void BM_ColdDecode12MP(benchmark::State& state)
{
    const ImageBytes& photo = cached_photo(4000, 3000, 0);
    for (auto _ : state) benchmark::DoNotOptimize(decode_picture_mask(photo->data(), photo->size()));
}
BENCHMARK(BM_ColdDecode12MP)->Unit(benchmark::kMillisecond);

// The floor beside it: the JPEG library alone decoding the same photo into a
// reused row, nothing kept.
void BM_JpegLibraryOnly12MP(benchmark::State& state)
{
    const ImageBytes& photo = cached_photo(4000, 3000, 0);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, photo->data(), static_cast<unsigned long>(photo->size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * 3);
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_JpegLibraryOnly12MP)->Unit(benchmark::kMillisecond);

// Big pictures, made once: a grey 200-MP JPEG (16000 × 12480), a 100-MP RGB
// PNG (10000 × 10000), plain and interlaced, and progressive colour JPEGs of
// 200 MP, 100 MP with grain, and 36 MP.
const ImageBytes& big_picture(int which)
{
    static std::map<int, ImageBytes> pictures;
    auto& slot = pictures[which];
    if (!slot) {
        std::vector<std::uint8_t> bytes;
        switch (which) {
        case 0: bytes = bench::big_jpeg(16000, 12480, 1, false); break;
        case 1:
        case 2: bytes = bench::big_png(10000, 10000, which == 2); break;
        case 3: bytes = bench::big_jpeg(16000, 12480, 3, true); break;
        case 4: bytes = bench::big_jpeg(12000, 8333, 3, true, true); break;
        default: bytes = bench::big_jpeg(6000, 6000, 3, true); break;
        }
        slot = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    }
    return slot;
}

// The first composition of a layout holding a freshly loaded 200-MP photo fitted
// into the display: header, decode into the mask, resize, drawing. Each round
// loads the photo anew (its own buffer, so nothing is remembered); letting go of
// the last round's is not timed.
void BM_FirstCompose200MP(benchmark::State& state)
{
    const ImageBytes& photo = big_picture(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ObjectStore>();
        LayoutObject o = picture_record(std::make_shared<const std::vector<std::uint8_t>>(*photo), 0);
        o.x = 66;
        o.width = 164;
        o.height = 128;
        store->add_front(std::move(o));
        state.ResumeTiming();
        benchmark::DoNotOptimize(compose_scene(*store));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstCompose200MP)->Unit(benchmark::kMillisecond)->Iterations(5);

// Its floor: the JPEG library alone decoding the same photo.
void BM_JpegLibraryOnly200MP(benchmark::State& state)
{
    const ImageBytes& photo = big_picture(0);
    for (auto _ : state) benchmark::DoNotOptimize(bench::jpeg_library_floor(*photo));
}
BENCHMARK(BM_JpegLibraryOnly200MP)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 100-MP PNG decoded into its mask, plain and interlaced, beside the PNG
// library alone reading the same file's rows.
void BM_ColdDecodePng100MP(benchmark::State& state)
{
    const ImageBytes& picture = big_picture(state.range(0) ? 2 : 1);
    for (auto _ : state) benchmark::DoNotOptimize(decode_picture_mask(picture->data(), picture->size()));
}
BENCHMARK(BM_ColdDecodePng100MP)->ArgName("interlaced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngLibraryOnly100MP(benchmark::State& state)
{
    const ImageBytes& picture = big_picture(state.range(0) ? 2 : 1);
    for (auto _ : state) benchmark::DoNotOptimize(bench::png_library_floor(*picture));
}
BENCHMARK(BM_PngLibraryOnly100MP)->ArgName("interlaced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Progressive JPEGs beyond the layer limit decoded into their mask (their
// coefficients packed), beside the JPEG library alone decoding them with its
// own arrays of all coefficients: 200 MP, and 100 MP with grain.
void BM_ColdDecodeProgressive(benchmark::State& state)
{
    const ImageBytes& picture = big_picture(state.range(0) ? 4 : 3);
    for (auto _ : state) benchmark::DoNotOptimize(decode_picture_mask(picture->data(), picture->size()));
}
BENCHMARK(BM_ColdDecodeProgressive)->ArgName("grain100MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JpegLibraryOnlyProgressive(benchmark::State& state)
{
    const ImageBytes& picture = big_picture(state.range(0) ? 4 : 3);
    for (auto _ : state) benchmark::DoNotOptimize(bench::jpeg_library_floor(*picture));
}
BENCHMARK(BM_JpegLibraryOnlyProgressive)->ArgName("grain100MP")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// What packing costs: a 36-MP progressive JPEG with the library's arrays (as
// decoded at that size) and with packed coefficients.
void BM_Progressive36MP(benchmark::State& state)
{
    const ImageBytes& picture = big_picture(5);
    const bool packed = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed ? decode_jpeg_mask_packed(picture->data(), picture->size(), std::size_t(1) << 30)
                                        : decode_jpeg_mask(picture->data(), picture->size()));
}
BENCHMARK(BM_Progressive36MP)->ArgName("packed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
