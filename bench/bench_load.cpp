// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a layout of about 5 MB that is mostly one photo's base64 text, next to
// the floors it is measured against: reading the file and decoding the base64.
#include "model/base64.h"
#include "model/file_io.h"
#include "model/layout_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lumeva;

namespace {

// Bytes with the entropy of a compressed photo: 3.75 MB of pseudo-random data.
std::vector<std::uint8_t> photo_like_bytes()
{
    std::vector<std::uint8_t> bytes(3'750'000);
    std::mt19937 rng(13);
    // The fixed seed gives the same bytes on every run, and the top byte of each 32-bit draw fills
    // one element.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() >> 24);
    // The first two bytes are the JPEG start marker, so the base64 text begins with "/9". The rest
    // is noise and no decodable picture.
    bytes[0] = 0xFF;
    bytes[1] = 0xD8;
    return bytes;
}

// The picture's base64 and 20 further objects, as the editor writes them.
ObjectStore photo_store()
{
    ObjectStore store;
    std::vector<LayoutObject> objects;
    LayoutObject image;
    image.id = new_id();
    image.type = ObjectType::IMAGE;
    image.x = 10;
    image.y = 5;
    image.width = 200;
    image.height = 100;
    // The bytes sit behind a shared pointer to const data, so copying the object into the vector
    // copies the pointer and not the 3.75 MB.
    image.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(photo_like_bytes());
    objects.push_back(image);
    const ObjectKind kinds[] = {ObjectType::TEXT, ObjectType::RECT, ObjectType::QR, ObjectType::BARCODE};
    for (int i = 0; i < 20; ++i) {
        LayoutObject o;
        o.id = new_id();
        // The four kinds take turns, five objects each: i = 6 gives kinds[2], a QR code.
        o.type = kinds[i % 4];
        o.x = i * 11;
        o.y = i * 5 % 120;
        o.width = 40 + i;
        o.height = 20 + i;
        o.text = "Zeile " + std::to_string(i);
        o.content = "https://example.com/" + std::to_string(i);
        objects.push_back(o);
    }
    store.add_all_front(std::move(objects));
    return store;
}

// Owns the layout file on disk for as long as the object lives: the constructor writes it and the
// destructor removes it. The process id in the name keeps two runs at the same time from sharing a
// file.
class LayoutFile {
public:
    LayoutFile()
        : path_(std::filesystem::temp_directory_path() / ("lumeva_bench_load_" + std::to_string(::getpid()) + ".json"))
    {
        save_layout_file(path_, photo_store());
        // Measured after saving, so it counts the JSON as written. The picture alone takes
        // 3,750,000 / 3 * 4 = 5,000,000 characters of it.
        size_ = std::filesystem::file_size(path_);
    }
    ~LayoutFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::int64_t size() const { return static_cast<std::int64_t>(size_); }

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
};

// The static is built on the first call and removed at normal program exit. Callers fetch it
// before their timing loop, so generating and saving the layout is not measured.
const LayoutFile& layout_file()
{
    static const LayoutFile file;
    return file;
}

void BM_LoadPhotoLayout(benchmark::State& state)
{
    const LayoutFile& file = layout_file();
    for (auto _ : state) benchmark::DoNotOptimize(store_from_document(read_layout_file(file.path())));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadPhotoLayout)->Unit(benchmark::kMillisecond);

// The text is read before the loop, so this leaves out both the file access and
// store_from_document, which the full load above includes.
void BM_ParsePhotoLayout(benchmark::State& state)
{
    const std::string text = read_file_text(layout_file().path(), MAX_LAYOUT_FILE_BYTES);
    for (auto _ : state) benchmark::DoNotOptimize(parse_layout_document(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParsePhotoLayout)->Unit(benchmark::kMillisecond);

// Floor: the file read alone.
void BM_ReadPhotoLayoutFile(benchmark::State& state)
{
    const LayoutFile& file = layout_file();
    for (auto _ : state) benchmark::DoNotOptimize(read_file_text(file.path(), MAX_LAYOUT_FILE_BYTES));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadPhotoLayoutFile)->Unit(benchmark::kMillisecond);

// Floor: decoding the picture's base64 alone.
void BM_DecodePhotoBase64(benchmark::State& state)
{
    // Encoded once outside the loop. The rate below counts base64 characters, not decoded bytes,
    // which keeps it comparable with the rates per file byte.
    const std::string text = base64_encode(photo_like_bytes());
    for (auto _ : state) benchmark::DoNotOptimize(base64_decode(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DecodePhotoBase64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
