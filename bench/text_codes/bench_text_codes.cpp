// SPDX-License-Identifier: GPL-3.0-or-later
// The text, QR and barcode rasterizers: each runs for its object on every preview
// update, including every motion of a drag.
#include "model/errors.h"
#include "render/barcode_encoder.h"
#include "render/qr_encoder.h"
#include "render/render_object.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lumeva;

namespace {

LayoutObject text_three_lines()
{
    LayoutObject obj;
    obj.type = ObjectKind::text;
    obj.text = "Lumeva Etikett\nGröße 296 × 128\nZeile drei";
    obj.font_size = 33;
    obj.line_spacing = 8;
    obj.font_family = FontFamily::sans;
    obj.align = TextAlign::center;
    obj.underline = true;
    obj.x = 10;
    obj.y = 10;
    return obj;
}

// The values a new QR object gets, or the given content.
LayoutObject qr(const std::string& content = "https://")
{
    LayoutObject obj;
    obj.type = ObjectKind::qr;
    obj.content = content;
    obj.width = 70;
    obj.height = 70;
    obj.background = Colour::white;
    obj.invert = false;
    obj.rotation = 0;
    obj.x = 48;
    obj.y = 16;
    return obj;
}

// The values a new barcode object gets.
LayoutObject barcode(BarcodeType type = BarcodeType::code128, const std::string& content = "123456789012")
{
    LayoutObject obj;
    obj.type = ObjectKind::barcode;
    obj.content = content;
    obj.barcode_type = type;
    obj.width = 140;
    obj.height = 80;
    obj.show_text = true;
    obj.text_size = 19;
    obj.background = Colour::white;
    obj.invert = false;
    obj.rotation = 0;
    obj.x = 24;
    obj.y = 20;
    return obj;
}

void run(benchmark::State& state, const LayoutObject& obj)
{
    for (auto _ : state) benchmark::DoNotOptimize(render_object(obj));
}

void BM_TextThreeLinesSize33(benchmark::State& state) { run(state, text_three_lines()); }
BENCHMARK(BM_TextThreeLinesSize33)->Unit(benchmark::kMicrosecond);

void BM_TextThreeLinesSize33Turned(benchmark::State& state)
{
    LayoutObject obj = text_three_lines();
    obj.rotation = 30;
    run(state, obj);
}
BENCHMARK(BM_TextThreeLinesSize33Turned)->Unit(benchmark::kMicrosecond);

// Texts built to make shaping slow: combining accents on one letter, a megabyte of
// them, and a megabyte of line breaks.
LayoutObject text_of(std::string text)
{
    LayoutObject obj = text_three_lines();
    obj.text = std::move(text);
    obj.font_size = 22;
    obj.underline = false;
    return obj;
}

std::string accents(std::size_t n)
{
    std::string out = "a";
    for (std::size_t i = 0; i < n; ++i) out += "\u0301";
    return out;
}

void BM_TextMarksOnOneLetter(benchmark::State& state)
{
    run(state, text_of(accents(static_cast<std::size_t>(state.range(0)))));
}
BENCHMARK(BM_TextMarksOnOneLetter)->Arg(30)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_TextMegabyteOfMarks(benchmark::State& state) { run(state, text_of(accents(499'000))); }
BENCHMARK(BM_TextMegabyteOfMarks)->Unit(benchmark::kMillisecond);

void BM_TextMegabyteOfLineBreaks(benchmark::State& state)
{
    // Too tall to draw: measuring it is the work, and the refusal ends it.
    const LayoutObject obj = text_of(std::string(999'999, '\n') + "a");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(render_object(obj));
        } catch (const LumevaError&) {
        }
    }
}
BENCHMARK(BM_TextMegabyteOfLineBreaks)->Unit(benchmark::kMillisecond);

void BM_QrNewObject(benchmark::State& state) { run(state, qr()); }
BENCHMARK(BM_QrNewObject)->Unit(benchmark::kMicrosecond);

void BM_Qr300Characters(benchmark::State& state)
{
    std::string content;
    while (content.size() < 300) content += "Lumeva E-Paper Etikett 296x128 NFC ";
    content.resize(300);
    LayoutObject obj = qr(content);
    obj.width = 120;
    obj.height = 120;
    run(state, obj);
}
BENCHMARK(BM_Qr300Characters)->Unit(benchmark::kMicrosecond);

void BM_Qr2000Characters(benchmark::State& state)
{
    std::string content;
    while (content.size() < 2000) content += "Lumeva E-Paper Etikett 296x128 NFC ";
    content.resize(2000);
    LayoutObject obj = qr(content);
    obj.width = 128;
    obj.height = 128;
    run(state, obj);
}
BENCHMARK(BM_Qr2000Characters)->Unit(benchmark::kMicrosecond);

// The encoder alone, without the symbol cache the rasterizer uses.
void BM_QrEncodeUncached(benchmark::State& state)
{
    std::string content;
    while (content.size() < static_cast<std::size_t>(state.range(0))) content += "Lumeva E-Paper Etikett 296x128 NFC ";
    content.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encode_qr(content));
}
BENCHMARK(BM_QrEncodeUncached)->Arg(8)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_BarcodeNewObject(benchmark::State& state) { run(state, barcode()); }
BENCHMARK(BM_BarcodeNewObject)->Unit(benchmark::kMicrosecond);

void BM_BarcodeEan13(benchmark::State& state) { run(state, barcode(BarcodeType::ean13)); }
BENCHMARK(BM_BarcodeEan13)->Unit(benchmark::kMicrosecond);

// A long Code 128 text, the encoder's slowest case among the usual ones.
void BM_BarcodeCode128With40Characters(benchmark::State& state)
{
    run(state, barcode(BarcodeType::code128, "LUMEVA-2026-12-21-ETIKETT-000123-LAGER-B"));
}
BENCHMARK(BM_BarcodeCode128With40Characters)->Unit(benchmark::kMicrosecond);

// The encoder alone, without the symbol cache the rasterizer uses.
void BM_BarcodeEncodeUncached(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(encode_barcode(Symbology::CODE128, "LUMEVA-2026-12-21-ETIKETT-000123-LAGER-B"));
}
BENCHMARK(BM_BarcodeEncodeUncached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
