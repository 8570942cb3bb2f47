// SPDX-License-Identifier: GPL-3.0-or-later
// A drag of a picture across a full layout, measured per motion event: each
// event moves the object through the document, draws it again over the kept
// picture of the objects behind it and blends the kept layers of those in front,
// scales to the preview, draws the selection overlay and paints the canvas. The
// parts are measured alone beside it.
#include "app/app.h"
#include "app/canvas_interaction.h"
#include "app/facilities.h"
#include "app/preview_canvas.h"
#include "edit/group_commands.h"
#include "model/base64.h"
#include "model/display.h"
#include "model/layout_file.h"
#include "render/layer_ops.h"
#include "render/render_object.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

using namespace lumeva;

namespace {

// A photograph-like JPEG (4000 × 3000 unless told): gradients and shapes, so the
// decoder and the threshold see varied pixels; seed makes each one different.
ImageBytes make_jpeg(int w = 4000, int h = 3000, int seed = 0)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(20 + seed * 9, 40, 60));
    g.setColorAt(0.5, QColor(240, 230, 200));
    g.setColorAt(1, QColor(60, 20, 10));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
        p.drawEllipse(QPoint((i * 397 + seed * 71) % w, (i * 631) % h), w / 22 + i * 7, h / 25 + i * 5);
    }
    p.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

Facilities g_facilities;

struct Scene {
    std::unique_ptr<App> app;
    std::string picture_id;
};

// The windows' settings, never the user's.
QTemporaryDir g_settings;

// A window for measuring: its own settings, no reader polling.
std::unique_ptr<App> _bench_window()
{
    AppOptions options;
    options.base_dir = LUMEVA_RUNTIME_DIR;
    options.settings_file = g_settings.filePath("lumeva.ini");
    options.poll_readers = false;
    options.facilities = g_facilities;
    return std::make_unique<App>(std::move(options));
}

Scene make_scene()
{
    Scene s;
    s.app = _bench_window();
    App& a = *s.app;
    for (int i = 0; i < 3; ++i) a.add_textfield();
    a.add_qr_object();
    a.add_barcode_object();

    // What loading the picture file would store: fitted into the display.
    LayoutObject picture;
    picture.type = ObjectType::IMAGE;
    picture.image_bytes = make_jpeg();
    picture.width = 171;
    picture.height = 128;
    picture.x = 62;
    picture.y = 0;
    picture.rotation = 0.0;
    picture.invert = false;
    picture.background = Colour::transparent;
    picture.flip_h = false;
    picture.flip_v = false;
    s.picture_id = add_object(a.document(), std::move(picture));
    // Behind the other objects, as a photograph under texts and codes would be.
    restack_object(a.document(), s.picture_id, Restack::to_back);
    if (a.preview().boxes().size() != 6) throw std::runtime_error("the scene does not draw all six objects");
    return s;
}

// The canvas painted as the screen would: picture and overlay.
void paint_canvas(App& a, QImage& target)
{
    a.findChild<PreviewCanvas*>("preview_canvas")->render(&target);
}

// Presses on the picture and drags it back and forth, one motion event and one
// paint per iteration; with several selected, it drags them all.
void drag_picture(benchmark::State& state, Scene& s)
{
    App& a = *s.app;
    QImage target(a.findChild<PreviewCanvas*>("preview_canvas")->size(), QImage::Format_RGB32);
    // Press on a spot of the picture that no other object covers, away from its handles.
    const DrawnBox box = *a.preview().boxes().find(s.picture_id);
    const QPointF start((box.x2 - 20) * SCALE_X, (box.y2 - 20) * SCALE_Y);
    CanvasInteraction& interaction = *a.findChild<CanvasInteraction*>("canvas_interaction");
    interaction.press(start);
    if (interaction.drag().mode != DragMode::move || interaction.drag().object != s.picture_id) {
        state.SkipWithError("the press did not grab the picture");
        return;
    }
    const std::size_t selected = a.document().store().selection().size();
    if (selected > 1 && interaction.drag().group_start.size() != selected) {
        state.SkipWithError("the press did not take hold of the whole selection");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the preview, one pixel per event.
        const int k = step++ % 400;
        const double dx = k < 200 ? k : 400 - k;
        interaction.move(start + QPointF(dx, dx / 4));
        paint_canvas(a, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    interaction.release(start);
}

void BM_DragPictureMotionEvent(benchmark::State& state)
{
    Scene s = make_scene();
    drag_picture(state, s);
}
BENCHMARK(BM_DragPictureMotionEvent)->Unit(benchmark::kMillisecond);

// The same drag with all six objects selected: every motion moves them all.
void BM_DragSelectionMotionEvent(benchmark::State& state)
{
    Scene s = make_scene();
    select_all_objects(s.app->document());
    drag_picture(state, s);
}
BENCHMARK(BM_DragSelectionMotionEvent)->Unit(benchmark::kMillisecond);

// N different 1000 × 1000 photos side by side, each fitted into a third of the
// display; the front one is dragged.
void BM_DragAmongPictures(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Scene s;
    s.app = _bench_window();
    App& a = *s.app;
    for (int i = 0; i < n; ++i) {
        LayoutObject picture;
        picture.type = ObjectType::IMAGE;
        picture.image_bytes = make_jpeg(1000, 1000, i);
        picture.width = 98;
        picture.height = 42;
        picture.x = (i % 3) * 99;
        picture.y = (i / 3) * 43;
        picture.background = Colour::transparent;
        s.picture_id = add_object(a.document(), std::move(picture));
    }
    if (a.preview().boxes().size() != static_cast<std::size_t>(n)) {
        state.SkipWithError("the scene does not draw every picture");
        return;
    }
    drag_picture(state, s);
}
BENCHMARK(BM_DragAmongPictures)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

// A grey photograph-like JPEG of 16000 × 12480 (200 megapixels), made row by row.
ImageBytes make_big_grey_jpeg()
{
    const int w = 16000, h = 12480;
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w; ++x) row[x] = static_cast<uchar>((x / 61 + y / 47 + ((x ^ y) & 15)) & 0xFF);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

// A window whose layout was loaded from a file holding the given pictures (each
// at its place and size, as x, y, width, height), with a black rectangle in
// front of them; the rectangle is dragged. Loading gives the pictures as a file
// does, whatever form the records hold them in.
struct PlacedPicture {
    ImageBytes bytes;
    int x, y, w, h;
};
void drag_over_loaded_pictures(benchmark::State& state, const std::vector<PlacedPicture>& pictures)
{
    std::string text = R"({"format": "lumeva-layout", "version": 2, "objects": [)";
    for (const PlacedPicture& p : pictures) {
        text += R"({"type": "image", "x": )" + std::to_string(p.x) + R"(, "y": )" + std::to_string(p.y) +
                R"(, "width": )" + std::to_string(p.w) + R"(, "height": )" + std::to_string(p.h) +
                R"(, "image_base64": ")" + base64_encode(*p.bytes) + R"("}, )";
    }
    text += R"({"type": "rect", "x": 100, "y": 30, "width": 80, "height": 60, "fill": "black"}]})";
    ObjectStore loaded = store_from_document(parse_layout_document(text));
    text.clear();
    text.shrink_to_fit();

    Scene s;
    s.app = _bench_window();
    App& a = *s.app;
    s.picture_id = loaded.object_order().front();
    a.document().reset(std::move(loaded));
    select_object(a.document(), s.picture_id);
    if (a.preview().boxes().size() != pictures.size() + 1) {
        state.SkipWithError("the scene does not draw every object");
        return;
    }
    drag_picture(state, s);
}

// A rectangle dragged over N different 1000 × 1000 photos, each fitted into a
// ninth of the display.
void BM_DragOverLoadedPictures(benchmark::State& state)
{
    std::vector<PlacedPicture> pictures;
    for (int i = 0; i < state.range(0); ++i)
        pictures.push_back({make_jpeg(1000, 1000, i), (i % 9 % 3) * 99, (i % 9 / 3) * 43, 98, 42});
    drag_over_loaded_pictures(state, pictures);
}
BENCHMARK(BM_DragOverLoadedPictures)->Arg(0)->Arg(9)->Arg(50)->Unit(benchmark::kMillisecond);

// A rectangle dragged over one 200-megapixel photo fitted into the display.
void BM_DragOverLoadedBigPhoto(benchmark::State& state)
{
    drag_over_loaded_pictures(state, {{make_big_grey_jpeg(), 66, 0, 164, 128}});
}
BENCHMARK(BM_DragOverLoadedBigPhoto)->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_RenderPictureObject(benchmark::State& state)
{
    Scene s = make_scene();
    const LayoutObject* picture = s.app->document().store().get_object(s.picture_id);
    for (auto _ : state) benchmark::DoNotOptimize(render_object(*picture));
}
BENCHMARK(BM_RenderPictureObject)->Unit(benchmark::kMillisecond);

void BM_ComposeScene(benchmark::State& state)
{
    Scene s = make_scene();
    for (auto _ : state) {
        DrawnBoxMap boxes;
        benchmark::DoNotOptimize(compose_scene(s.app->document().store(), &boxes));
    }
}
BENCHMARK(BM_ComposeScene)->Unit(benchmark::kMillisecond);

void BM_ScaleToPreview(benchmark::State& state)
{
    Scene s = make_scene();
    const RgbImage composed = s.app->preview().current();
    for (auto _ : state) benchmark::DoNotOptimize(resize_bicubic(composed, PREVIEW_W, PREVIEW_H));
}
BENCHMARK(BM_ScaleToPreview)->Unit(benchmark::kMillisecond);

void BM_PaintCanvasWithOverlay(benchmark::State& state)
{
    Scene s = make_scene();
    QImage target(s.app->findChild<PreviewCanvas*>("preview_canvas")->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        paint_canvas(*s.app, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintCanvasWithOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_facilities = probe_facilities();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
