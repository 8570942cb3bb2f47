// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's update after an edit against its parts: composition alone and the
// bicubic scaling alone.
#include "app/app.h"
#include "edit/commands.h"
#include "model/display.h"
#include "render/layer_ops.h"
#include "render/scene.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace lumeva;

namespace {

// The windows' settings, never the user's.
QTemporaryDir g_settings;

std::unique_ptr<App> make_window()
{
    AppOptions options;
    options.base_dir = LUMEVA_RUNTIME_DIR;
    options.settings_file = g_settings.filePath("lumeva.ini");
    options.poll_readers = false;
    auto app = std::make_unique<App>(std::move(options));
    for (int i = 0; i < 3; ++i) app->add_textfield();
    for (int i = 0; i < 6; ++i) {
        app->add_rectangle_object();
        const std::string id = app->document().store().selected_object_id().value();
        app->document().apply([&](ObjectStore& s) {
            LayoutObject* r = s.get_object(id);
            r->x = 10 + 40 * i;
            r->rotation = 15 * i;
            r->fill = i % 2 ? Colour::white : Colour::black;
            r->stroke = Colour::black;
        });
    }
    return app;
}

// The back-most object nudged to and fro: the preview draws every object again.
void BM_UpdatePreview(benchmark::State& state)
{
    auto app = make_window();
    const std::string back = app->document().store().object_order().back();
    int step = 0;
    for (auto _ : state) nudge_object(app->document(), back, step++ % 2 ? -1 : 1, 0);
}
BENCHMARK(BM_UpdatePreview)->Unit(benchmark::kMicrosecond);

// The preview composed again with nothing changed (a series row without fields).
void BM_ComposeAgainUnchanged(benchmark::State& state)
{
    auto app = make_window();
    for (auto _ : state) app->preview().compose();
}
BENCHMARK(BM_ComposeAgainUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ComposeOnly(benchmark::State& state)
{
    auto app = make_window();
    for (auto _ : state) benchmark::DoNotOptimize(compose_scene(app->document().store()));
}
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMicrosecond);

void BM_BicubicToPreview(benchmark::State& state)
{
    const RgbImage picture(DISPLAY_W, DISPLAY_H, 200);
    for (auto _ : state) benchmark::DoNotOptimize(resize_bicubic(picture, PREVIEW_W, PREVIEW_H));
}
BENCHMARK(BM_BicubicToPreview)->Unit(benchmark::kMicrosecond);

// The scaling of the 9-object layout's own picture (grey, with edges).
void BM_BicubicComposedToPreview(benchmark::State& state)
{
    auto app = make_window();
    const RgbImage picture = app->preview().current();
    for (auto _ : state) benchmark::DoNotOptimize(resize_bicubic(picture, PREVIEW_W, PREVIEW_H));
}
BENCHMARK(BM_BicubicComposedToPreview)->Unit(benchmark::kMicrosecond);

// The preview at each zoom (argument 0 is "fit"), smooth and in the 1-bit view.
void BM_SmoothAtZoom(benchmark::State& state)
{
    auto app = make_window();
    const RgbImage picture = app->preview().current();
    const PreviewZoom zoom{static_cast<int>(state.range(0))};
    for (auto _ : state) benchmark::DoNotOptimize(resize_bicubic(picture, zoom.width(), zoom.height()));
}
BENCHMARK(BM_SmoothAtZoom)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_TagViewAtZoom(benchmark::State& state)
{
    auto app = make_window();
    const RgbImage picture = app->preview().current();
    const PreviewZoom zoom{static_cast<int>(state.range(0))};
    for (auto _ : state) benchmark::DoNotOptimize(tag_view_picture(picture, zoom));
}
BENCHMARK(BM_TagViewAtZoom)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
