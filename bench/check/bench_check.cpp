// SPDX-License-Identifier: GPL-3.0-or-later
// The readability check before a send or an export: a layout with a readable
// barcode and QR code, and one whose barcode is covered (read twice: composed
// and alone). Checked again unchanged, and after each edit of both codes'
// contents (nothing decoded before).
#include "check/code_check.h"
#include "render/scene.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lumeva;

namespace {

LayoutObject code(const std::string& id, const std::string& type, const std::string& content, double x, double w,
                  double h)
{
    LayoutObject obj;
    obj.id = id;
    obj.type = *parse_kind_word(type);
    obj.content = content;
    obj.x = x;
    obj.y = 20;
    obj.width = w;
    obj.height = h;
    obj.background = Colour::white;
    if (type == "barcode") {
        obj.barcode_type = BarcodeType::code128;
        obj.text_size = 19;
        obj.show_text = true;
    }
    return obj;
}

ObjectStore two_codes(bool covered, const std::string& suffix = "")
{
    ObjectStore store;
    store.add_front(code("0000b001", "barcode", "1234567890" + (suffix.empty() ? "12" : suffix), 4, 140, 80));
    store.add_front(code("0000q001", "qr", "https://example.org/etikett" + suffix, 180, 100, 100));
    if (covered) {
        LayoutObject rect;
        rect.id = "0000r001";
        rect.type = ObjectType::RECT;
        rect.x = 70;
        rect.y = 10;
        rect.width = 4;
        rect.height = 90;
        rect.fill = Colour::black;
        rect.stroke = Colour::black;
        store.add_front(rect);
    }
    return store;
}

void BM_CheckTwoCodes(benchmark::State& state)
{
    const ObjectStore store = two_codes(state.range(0) != 0);
    const RgbImage composed = compose_scene(store);
    for (auto _ : state) benchmark::DoNotOptimize(check_codes(store, composed));
}
BENCHMARK(BM_CheckTwoCodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckTwoCodesAfterAnEdit(benchmark::State& state)
{
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Two other digits at the end of each content: codes of the same size, and
        // more of them in turn than the check remembers.
        const ObjectStore store = two_codes(state.range(0) != 0, std::to_string(10 + edit++ % 90));
        const RgbImage composed = compose_scene(store);
        state.ResumeTiming();
        benchmark::DoNotOptimize(check_codes(store, composed));
    }
}
BENCHMARK(BM_CheckTwoCodesAfterAnEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
