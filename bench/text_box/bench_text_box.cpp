// SPDX-License-Identifier: GPL-3.0-or-later
// A price tag filled from a table row, its texts fitted into their boxes, and
// composed: per row, with the texts growing freely (as before boxes), shrunk to
// fit, and wrapped. Figures are compared as ratios in one run.
#include "model/data_table.h"
#include "model/layout_fields.h"
#include "render/scene.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace lumeva;

namespace {

const char* const NAMES[] = {"Milch 3,5 %", "Bio-Vollkornbrot mit Sonnenblumenkernen", "Brot",
                             "Äpfel Elstar, Handelsklasse I", "Sahnejoghurt Erdbeere 150 g",
                             "Vollmilch-Schokolade mit ganzen Haselnüssen", "Eier", "Kaffee gemahlen 500 g"};
const char* const PRICES[] = {"0,99", "1,29", "12,50", "1.299,00", "2,49", "199,99", "3,00", "7,95"};

std::string _table()
{
    std::string s = "Artikel;Preis;Alt\n";
    for (std::size_t i = 0; i < 64; ++i)
        s += std::string(NAMES[i % 8]) + ";" + PRICES[(i * 3) % 8] + ";" + PRICES[(i * 5 + 1) % 8] + "\n";
    return s;
}

// Article name top left, price large on the right, old price struck through.
ObjectStore _price_tag(int fit)
{
    LayoutObject name;
    name.type = ObjectKind::text;
    name.text = "{{Artikel}}";
    name.x = 4;
    name.y = 4;
    name.font_size = 22;
    name.line_spacing = 2;
    LayoutObject price = name;
    price.text = "{{Preis}} €";
    price.x = 140;
    price.y = 60;
    price.font_size = 40;
    price.bold = true;
    price.align = TextAlign::right;
    LayoutObject old = name;
    old.text = "{{Alt}}";
    old.y = 90;
    old.font_size = 18;
    old.strike = true;
    if (fit > 0) {
        name.box_width = 288;
        name.box_height = 52;
        name.fit = fit == 1 ? TextFit::shrink : TextFit::wrap;
        price.box_width = 152;
        price.box_height = 60;
        price.fit = TextFit::shrink;
        price.valign = TextValign::bottom;
        old.box_width = 120;
        old.box_height = 30;
        old.fit = TextFit::shrink;
    }
    ObjectStore store;
    store.add_all_front({name, price, old});
    return store;
}

}  // namespace

// 0: no boxes, 1: shrink, 2: the name wrapped.
static void BM_FillFitComposeRow(benchmark::State& state)
{
    const DataTable table = parse_data_table(_table());
    const ObjectStore store = _price_tag(static_cast<int>(state.range(0)));
    std::size_t row = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(compose_scene(fill_layout_fields(store, table, row++ % table.rows.size())));
}
BENCHMARK(BM_FillFitComposeRow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
