// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts with very many objects: every step from file text to file text must
// grow linearly with the number of objects.
#include "model/layout_file.h"
#include "render/scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// A document of n small rectangles spread over the display, as the editor writes it.
std::string rects_document(int n)
{
    std::string text = R"({"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}, "objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",\n";
        // Steps one pixel right per object and one row down after 290: object 291 lands at (1, 1).
        // The largest x is 289 and the largest y 123, so each 3 × 2 rectangle stays inside the
        // display. After 35,960 objects the positions repeat from the top left.
        text += R"({"type": "rect", "x": )" + std::to_string(i % 290) + R"(, "y": )" + std::to_string((i / 290) % 124) +
                R"(, "width": 3, "height": 2, "rotation": 0, "fill": ")" + (i % 2 ? "white" : "black") +
                R"(", "stroke": "transparent", "stroke_width": 0})";
    }
    return text + "]}";
}

// A document whose objects array holds n empty entries (all skipped).
std::string empty_entries_document(int n)
{
    std::string text = R"({"format": "lumeva-layout", "objects": [)";
    for (int i = 0; i < n; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
}

// The text is built before the loop, so only the parsing is timed.
void BM_LoadRects(benchmark::State& state)
{
    const std::string text = rects_document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parse_layout_document(text));
}

void BM_LoadEmptyEntries(benchmark::State& state)
{
    const std::string text = empty_entries_document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parse_layout_document(text));
}

// Parsing happens once, outside the loop; each pass builds a new store from the same document.
void BM_StoreFromDocument(benchmark::State& state)
{
    const LayoutDocument doc = parse_layout_document(rects_document(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(store_from_document(doc));
}

// Each pass starts with an empty box map, so filling it is part of the measured time and no
// entries carry over.
void BM_ComposeRects(benchmark::State& state)
{
    const ObjectStore store = store_from_document(parse_layout_document(rects_document(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        DrawnBoxMap boxes;
        benchmark::DoNotOptimize(compose_scene(store, &boxes));
    }
}

// The lookups of lumeva-cli boxes: each drawn box back to its record and file entry.
void BM_BoxLookups(benchmark::State& state)
{
    const LayoutDocument doc = parse_layout_document(rects_document(static_cast<int>(state.range(0))));
    const ObjectStore store = store_from_document(doc);
    DrawnBoxMap boxes;
    // Composed once before the loop, just to fill the map with ids to look up.
    compose_scene(store, &boxes);
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& entry : boxes.entries()) {
            const auto at = store.record_index(entry.first);
            // The record's index serves both the document's indices and the store's objects, so
            // the two must be in the same order. Adding the word's length merely gives the lookup
            // a result to use.
            if (at) sum += doc.indices[*at] + kind_word(store.objects()[*at].type).size();
            if (const DrawnBox* box = boxes.find(entry.first)) sum += static_cast<std::size_t>(box->x1);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// n rectangle records with fresh ids, as the editor makes them.
std::vector<LayoutObject> rect_records(int n)
{
    // Sized up front and filled in place, so the records aren't moved by a growing vector.
    std::vector<LayoutObject> records(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        LayoutObject& o = records[static_cast<std::size_t>(i)];
        o.id = new_id();
        o.type = ObjectKind::rect;
        o.x = i % 290;
        o.y = (i / 290) % 124;
    }
    return records;
}

// The store's ids in an order unrelated to the store's.
std::vector<std::string> shuffled_ids(const ObjectStore& store)
{
    std::vector<std::string> ids = store.object_order();
    // The fixed seed gives the same permutation for the same count on each run, which keeps
    // timings comparable.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
    return ids;
}

// The records are reused by each pass, so the time includes copying them into the store, and also
// destroying the store at the end of the pass.
void BM_BuildStore(benchmark::State& state)
{
    const std::vector<LayoutObject> records = rect_records(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ObjectStore store;
        store.add_all_front(records);
        benchmark::DoNotOptimize(store);
    }
}

// The store's own work: the records are made outside the timing and moved in,
// as loading hands them over.
void BM_BuildStoreMoved(benchmark::State& state)
{
    const std::vector<LayoutObject> records = rect_records(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass uses up its records, so it needs a new copy, made while the clock is stopped.
        std::vector<LayoutObject> given = records;
        state.ResumeTiming();
        ObjectStore store;
        store.add_all_front(std::move(given));
        benchmark::DoNotOptimize(store);
        state.PauseTiming();
        // Emptied while the clock is stopped: the destructor runs after timing resumes, and would
        // otherwise add the release of all the records to the result.
        store.clear();
        state.ResumeTiming();
    }
}

// One iteration looks up every id once, so the reported time is for n lookups, not for one.
void BM_StoreLookups(benchmark::State& state)
{
    ObjectStore store;
    store.add_all_front(rect_records(static_cast<int>(state.range(0))));
    const std::vector<std::string> ids = shuffled_ids(store);
    for (auto _ : state) {
        std::int64_t sum = 0;
        // Both dereferences go unchecked: the ids come from this very store, and rect_records
        // gives each record an x.
        for (const std::string& id : ids) sum += *store.get_object(id)->x;
        benchmark::DoNotOptimize(sum);
    }
}

// The map is filled by hand with identical boxes, so no drawing is needed even at a million
// entries. Each x1 is 1, so the sum equals the number of ids and fits an int.
void BM_DrawnBoxMapLookups(benchmark::State& state)
{
    ObjectStore store;
    store.add_all_front(rect_records(static_cast<int>(state.range(0))));
    DrawnBoxMap boxes;
    for (const std::string& id : store.object_order()) boxes.add(id, DrawnBox{1, 2, 3, 4});
    const std::vector<std::string> ids = shuffled_ids(store);
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& id : ids) sum += boxes.find(id)->x1;
        benchmark::DoNotOptimize(sum);
    }
}

// Times only the way from store to text; the store is loaded beforehand.
void BM_SaveRects(benchmark::State& state)
{
    const ObjectStore store = store_from_document(parse_layout_document(rects_document(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(layout_document_text(store));
}

// Begins with an arrow so that it continues a BENCHMARK registration, and ends without a semicolon
// so that more arguments can follow. The second size is ten times the first: a step that grows
// linearly should take about ten times as long.
#define LUMEVA_SCALES ->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LoadRects) LUMEVA_SCALES;
BENCHMARK(BM_LoadEmptyEntries) LUMEVA_SCALES;
BENCHMARK(BM_StoreFromDocument) LUMEVA_SCALES;
BENCHMARK(BM_ComposeRects) LUMEVA_SCALES;
BENCHMARK(BM_BoxLookups) LUMEVA_SCALES;
BENCHMARK(BM_SaveRects) LUMEVA_SCALES;
// The store and map benchmarks that make their records directly, without any file text, also run
// with a million.
BENCHMARK(BM_BuildStore) LUMEVA_SCALES->Arg(1'000'000);
BENCHMARK(BM_BuildStoreMoved) LUMEVA_SCALES->Arg(1'000'000);
BENCHMARK(BM_StoreLookups) LUMEVA_SCALES->Arg(1'000'000);
BENCHMARK(BM_DrawnBoxMapLookups) LUMEVA_SCALES->Arg(1'000'000);

}  // namespace

BENCHMARK_MAIN();
