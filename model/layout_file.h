// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/file_io.h"
#include "model/json.h"
#include "model/layout_object.h"
#include "model/object_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

inline constexpr std::string_view LAYOUT_FORMAT_ID = "lumeva-layout";
inline constexpr int LAYOUT_VERSION = 2;
// Larger layout files are refused rather than read into memory.
inline constexpr std::uintmax_t MAX_LAYOUT_FILE_BYTES = 256ull * 1024 * 1024;

struct BaseSize {
    int width = 1;
    int height = 1;
    friend bool operator==(const BaseSize&, const BaseSize&) = default;
};
// Measures an object's unrotated size (the renderer's base size); none or a
// LumevaError when it cannot be measured. The writer stores a text object's
// measured size; without a measurer it stores the recorded width and height.
using BaseSizeMeasurer = std::function<std::optional<BaseSize>(const LayoutObject&)>;

// The file entry of a record, or none when its type is not one of the five.
std::optional<Json> object_to_schema(const LayoutObject& obj, const BaseSizeMeasurer& measure = {});
// The record rescaled from a display of sw × sh to 296 × 128 (the record itself
// when the sizes agree).
LayoutObject _display_scaled_object(const LayoutObject& obj, int sw, int sh);

// The whole document for the store's objects, back to front.
Json layout_document(const ObjectStore& store, const BaseSizeMeasurer& measure = {});
// The document as the file holds it: two-space indentation, UTF-8 as it is.
std::string layout_document_text(const ObjectStore& store, const BaseSizeMeasurer& measure = {});
// The same text in pieces, each picture's Base64 text encoded a part at a time as
// the pieces are taken (they hold the pictures' bytes until then).
ContentPieces layout_document_pieces(const ObjectStore& store, const BaseSizeMeasurer& measure = {});

struct LoadedEntry {
    std::size_t index = 0;  // position of the entry in the file's "objects" array
    LayoutObject object;    // already rescaled to 296 × 128
};
struct LayoutDocument {
    int display_width = 296;
    int display_height = 128;
    std::vector<LoadedEntry> entries;  // back to front, in file order
};

// Reads a document from its text. Raises LumevaError ("Ungültiges Format", or a
// description of what is wrong with the JSON).
LayoutDocument parse_layout_document(std::string_view text);
LayoutDocument read_layout_file(const std::filesystem::path& path);
// Writes the document atomically (temporary file, then rename).
void save_layout_file(const std::filesystem::path& path, const ObjectStore& store,
                      const BaseSizeMeasurer& measure = {});

// A store holding the document's records as loading builds it: each record in
// file order enters at the front, and the front-most one is selected.
ObjectStore store_from_document(const LayoutDocument& doc);
// The same, moving the records out of the document.
ObjectStore store_from_document(LayoutDocument&& doc);

}  // namespace lumeva
