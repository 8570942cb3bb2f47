// SPDX-License-Identifier: GPL-3.0-or-later
// How long the steps of a series take: parsing the table, filling a layout from a
// row, composing the filled layout, checking a row before writing. Figures are
// compared as ratios in one run.
#include "check/row_check.h"
#include "model/data_table.h"
#include "model/layout_fields.h"
#include "render/scene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace lumeva;

namespace {

// A German office export: semicolons, CR LF, quoted fields with separators and
// doubled quotes, Windows-1252 letters; about 90 bytes a row.
std::string _export(std::size_t rows)
{
    std::string s = "Artikel;Preis;Nr;Notiz\r\n";
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i + 1);
        s += "\"K\xE4se \"\"Gouda\"\" " + n + "\";" + n + ",99 \x80;A-" + n + ";\"jung; mild, am St\xFC" "ck\"\r\n";
    }
    return s;
}

ObjectStore _price_tag()
{
    ObjectStore store;
    LayoutObject name;
    name.type = ObjectKind::text;
    name.text = "{{Artikel}}";
    name.x = 4;
    name.y = 4;
    name.font_size = 24;
    LayoutObject price = name;
    price.text = "{{ Preis }}";
    price.y = 40;
    price.font_size = 40;
    LayoutObject qr;
    qr.type = ObjectKind::qr;
    qr.content = "https://example.org/{{Nr}}";
    qr.x = 220;
    qr.y = 4;
    qr.width = 70;
    qr.height = 70;
    LayoutObject bar;
    bar.type = ObjectKind::barcode;
    bar.content = "{{Nr}}";
    bar.barcode_type = BarcodeType::code39;
    bar.x = 4;
    bar.y = 88;
    bar.width = 200;
    bar.height = 36;
    store.add_all_front({name, price, qr, bar});
    return store;
}

}  // namespace

static void BM_ParseTable(benchmark::State& state)
{
    const std::string bytes = _export(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parse_data_table(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// 1,000 rows (90 KB) and 350,000 rows (about 31 MB, near the size limit).
BENCHMARK(BM_ParseTable)->Arg(1000)->Arg(350'000)->Unit(benchmark::kMillisecond);

static void BM_FillRow(benchmark::State& state)
{
    const DataTable table = parse_data_table(_export(100));
    const ObjectStore store = _price_tag();
    std::size_t row = 0;
    for (auto _ : state) benchmark::DoNotOptimize(fill_layout_fields(store, table, row++ % table.rows.size()));
}
BENCHMARK(BM_FillRow)->Unit(benchmark::kMicrosecond);

static void BM_FillAndComposeRow(benchmark::State& state)
{
    const DataTable table = parse_data_table(_export(100));
    const ObjectStore store = _price_tag();
    std::size_t row = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(compose_scene(fill_layout_fields(store, table, row++ % table.rows.size())));
}
BENCHMARK(BM_FillAndComposeRow)->Unit(benchmark::kMicrosecond);

// The same price tag with formatted fields: the price in euros, the number padded.
static void BM_FillFormattedRow(benchmark::State& state)
{
    const DataTable table = parse_data_table(_export(100));
    ObjectStore store = _price_tag();
    for (const LayoutObject& obj : std::vector<LayoutObject>(store.objects())) {
        LayoutObject* o = store.get_object(obj.id);
        if (o->text == "{{ Preis }}") o->text = "{{Preis:€}}";
    }
    std::size_t row = 0;
    for (auto _ : state) benchmark::DoNotOptimize(fill_layout_fields(store, table, row++ % table.rows.size()));
}
BENCHMARK(BM_FillFormattedRow)->Unit(benchmark::kMicrosecond);

// The whole check of a row a series runs before writing: fill, compose, read the
// codes back, measure the texts against the tag.
static void BM_CheckRow(benchmark::State& state)
{
    const DataTable table = parse_data_table(_export(100));
    const ObjectStore store = _price_tag();
    std::size_t row = 0;
    for (auto _ : state) benchmark::DoNotOptimize(check_row(store, table, row++ % table.rows.size()));
}
BENCHMARK(BM_CheckRow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
