// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_file.h"

#include "model/base64.h"
#include "model/display.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/huge_pages.h"
#include "model/json_reader.h"
#include "model/layout_entry.h"
#include "model/picture_shading.h"
#include "model/picture_texts.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "model/value_cleaning.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace lumeva {

namespace {

// The value under key, or under its alternative name when key is absent.
const Json* _lookup(const Json& entry, const char* key, const char* alt = nullptr)
{
    if (auto it = entry.find(key); it != entry.end()) return &*it;
    if (alt) {
        if (auto it = entry.find(alt); it != entry.end()) return &*it;
    }
    return nullptr;
}

std::int64_t _at_least(std::int64_t minimum, const std::optional<Number>& value, std::int64_t absent)
{
    return std::max(minimum, whole_value(value, absent));
}

// The field (absent: its default) times the ratio, rounded, at least at_least. A
// ratio of 1 keeps a whole number exact.
Number _scaled(const std::optional<Number>& value, std::int64_t absent, double ratio, std::int64_t at_least)
{
    if (ratio == 1.0) return _at_least(at_least, value, absent);
    const double base = value ? static_cast<double>(*value) : static_cast<double>(absent);
    return std::max(at_least, round_whole64(base * ratio).value_or(0));
}

}  // namespace

namespace {

// The picture as the file stores it: standard Base64 of its bytes; text that gave
// no bytes is written back as it was read (it is the user's data, and an empty
// text would lose it).
std::string _image_text_for_file(const LayoutObject& obj)
{
    if (obj.image_bytes && !obj.image_bytes->empty()) return base64_encode(*obj.image_bytes);
    if (obj.image_text_unread) return *obj.image_text_unread;
    return {};
}

// The file entry; a non-empty picture's text is picture_text when given.
std::optional<Json> _entry_of(const LayoutObject& obj, const BaseSizeMeasurer& measure, const std::string* picture_text)
{
    Json e = Json::object();
    e["type"] = std::string(kind_word(obj.type));
    e["x"] = whole_value(obj.x, 0);
    e["y"] = whole_value(obj.y, 0);

    std::optional<BaseSize> measured;
    if (obj.is(ObjectKind::text) && measure) {
        try {
            measured = measure(obj);
        } catch (const LumevaError&) {
            measured.reset();
        }
    }
    if (measured) {
        e["width"] = measured->width;
        e["height"] = measured->height;
    } else {
        e["width"] = _at_least(1, obj.width, 100);
        e["height"] = _at_least(1, obj.height, 50);
    }
    e["rotation"] = _round_rotation(obj.rotation);

    switch (obj.type) {
    case ObjectKind::text:
        e["text"] = obj.text.value_or("");
        e["font_family"] = font_family_name(obj.font_family.value_or(FontFamily::sans));
        e["font_size"] = _at_least(1, obj.font_size, 33);
        e["line_spacing"] = _at_least(0, obj.line_spacing, 8);
        e["bold"] = obj.bold.value_or(false);
        e["italic"] = obj.italic.value_or(false);
        e["underline"] = obj.underline.value_or(false);
        e["strike"] = obj.strike.value_or(false);
        e["align"] = text_align_name(obj.align.value_or(TextAlign::left));
        e["text_color"] = text_colour_name(obj.text_color.value_or(TextColour::black));
        e["background"] = colour_name(obj.background.value_or(Colour::transparent));
        break;
    case ObjectKind::image: {
        if (picture_text && obj.image_bytes && !obj.image_bytes->empty()) e["image_base64"] = *picture_text;
        else e["image_base64"] = _image_text_for_file(obj);
        e["background"] = colour_name(obj.background.value_or(Colour::transparent));
        e["invert"] = obj.invert.value_or(false);
        e["flip_h"] = obj.flip_h.value_or(false);
        e["flip_v"] = obj.flip_v.value_or(false);
        // Written only when not the default, so older files stay as they were.
        const Dither d = obj.dither.value_or(Dither::Threshold);
        if (d != Dither::Threshold) e["dither"] = dither_name(d);
        if (const int t = threshold_of(obj.threshold, d); t != default_threshold(d)) e["threshold"] = t;
        break;
    }
    case ObjectKind::rect:
        e["fill"] = colour_name(obj.fill.value_or(Colour::black));
        e["stroke"] = colour_name(obj.stroke.value_or(Colour::transparent));
        e["stroke_width"] = _at_least(0, obj.stroke_width, 2);
        break;
    case ObjectKind::qr:
        e["content"] = obj.content.value_or("");
        e["background"] = colour_name(obj.background.value_or(Colour::white));
        e["invert"] = obj.invert.value_or(false);
        break;
    case ObjectKind::barcode:
        e["content"] = obj.content.value_or("");
        e["barcode_type"] = barcode_type_name(obj.barcode_type.value_or(BarcodeType::code128));
        e["text_size"] = _at_least(1, obj.text_size, 19);
        e["show_text"] = obj.show_text.value_or(true);
        e["background"] = colour_name(obj.background.value_or(Colour::white));
        e["invert"] = obj.invert.value_or(false);
        break;
    }
    return e;
}

}  // namespace

std::optional<Json> object_to_schema(const LayoutObject& obj, const BaseSizeMeasurer& measure)
{
    return _entry_of(obj, measure, nullptr);
}

namespace {

}  // namespace

LayoutObject _display_scaled_object(const LayoutObject& obj, int sw, int sh)
{
    if (sw <= 0) sw = DISPLAY_W;
    if (sh <= 0) sh = DISPLAY_H;
    if (sw == DISPLAY_W && sh == DISPLAY_H) return obj;

    const double rx = static_cast<double>(DISPLAY_W) / sw;
    const double ry = static_cast<double>(DISPLAY_H) / sh;
    LayoutObject r = obj;
    constexpr std::int64_t any = std::numeric_limits<std::int64_t>::min();
    r.x = _scaled(obj.x, 0, rx, any);
    r.y = _scaled(obj.y, 0, ry, any);
    r.width = _scaled(obj.width, 100, rx, 1);
    r.height = _scaled(obj.height, 50, ry, 1);
    switch (obj.type) {
    case ObjectKind::text:
        r.font_size = _scaled(obj.font_size, 33, ry, 1);
        r.line_spacing = _scaled(obj.line_spacing, 8, ry, 0);
        break;
    case ObjectKind::barcode: r.text_size = _scaled(obj.text_size, 19, ry, 1); break;
    case ObjectKind::rect: r.stroke_width = _scaled(obj.stroke_width, 2, ry, 0); break;
    case ObjectKind::image:
    case ObjectKind::qr: break;
    }
    return r;
}

namespace {

// The document; with a marker, each non-empty picture's text is the marker and
// its number in pictures.
Json _document_of(const ObjectStore& store, const BaseSizeMeasurer& measure, const std::string* marker,
                  std::vector<ImageBytes>* pictures)
{
    Json doc = Json::object();
    doc["format"] = LAYOUT_FORMAT_ID;
    doc["version"] = LAYOUT_VERSION;
    doc["display"] = Json::object();
    doc["display"]["width"] = DISPLAY_W;
    doc["display"]["height"] = DISPLAY_H;
    Json objects = Json::array();
    const auto& order = store.object_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const LayoutObject* obj = store.get_object(*it);
        if (!obj) continue;
        std::string placeholder;
        const bool held = marker && obj->is(ObjectKind::image) && obj->image_bytes && !obj->image_bytes->empty();
        if (held) placeholder = *marker + std::to_string(pictures->size());
        if (auto entry = _entry_of(*obj, measure, held ? &placeholder : nullptr)) {
            objects.push_back(std::move(*entry));
            if (held) pictures->push_back(obj->image_bytes);
        }
    }
    doc["objects"] = std::move(objects);
    return doc;
}

std::string _file_text(const Json& doc)
{
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Json layout_document(const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    return _document_of(store, measure, nullptr, nullptr);
}

ContentPieces layout_document_pieces(const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    const std::string marker = new_picture_marker();
    std::vector<ImageBytes> pictures;
    std::string skeleton = _file_text(_document_of(store, measure, &marker, &pictures));
    if (auto pieces = fill_picture_texts(std::move(skeleton), marker, std::move(pictures))) return std::move(*pieces);
    // A text of the layout holds the marker itself: the document is written whole.
    auto text = std::make_shared<const std::string>(_file_text(layout_document(store, measure)));
    return [text, given = false]() mutable -> std::string_view {
        if (given) return {};
        given = true;
        return *text;
    };
}

std::string layout_document_text(const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    return join_pieces(layout_document_pieces(store, measure));
}

namespace {

int _display_side(const Json& display, const char* key, int fallback)
{
    const Json* v = _lookup(display, key);
    if (!v) return fallback;
    const int n = _round_int(*v, fallback);
    return n > 0 ? n : fallback;
}

}  // namespace

namespace {

// Room for count records, on huge pages when there are many: their first writes
// would otherwise cost a page fault every few records.
template <class Record>
void _reserve(std::vector<Record>& records, std::size_t count)
{
    records.reserve(count);
    prefer_huge_pages(records.data(), records.capacity() * sizeof(Record));
}

// The display of a document's root; raises LumevaError for a root that is no layout.
LayoutDocument _layout_header(const Json& data)
{
    if (!data.is_object()) throw LumevaError(tr_text("Layout", "Kein gültiges Layout: die Datei enthält kein JSON-Objekt"));

    const Json* format = _lookup(data, "format");
    if (!format || json_to_text(*format) != LAYOUT_FORMAT_ID) throw LumevaError(tr_text("Layout", "Ungültiges Format"));

    LayoutDocument doc;
    const Json* display = _lookup(data, "display");
    const Json empty = Json::object();
    const Json& d = (display && display->is_object()) ? *display : empty;
    doc.display_width = _display_side(d, "width", DISPLAY_W);
    doc.display_height = _display_side(d, "height", DISPLAY_H);
    return doc;
}

// The record of the entry at index of the "objects" array, when it is one.
void _add_entry(std::vector<LoadedEntry>& entries, std::size_t index, const EntryFields& entry,
                LiftedPictureTexts* lifted)
{
    LoadedEntry& loaded = entries.emplace_back();
    loaded.index = index;
    if (!entry_record(entry, lifted, loaded.object)) entries.pop_back();
}

// The records rescaled from the document's display to 296 × 128.
void _rescale_entries(LayoutDocument& doc)
{
    if (doc.display_width == DISPLAY_W && doc.display_height == DISPLAY_H) return;
    for (LoadedEntry& entry : doc.entries)
        entry.object = _display_scaled_object(entry.object, doc.display_width, doc.display_height);
}

LayoutDocument _layout_from_json(Json data, LiftedPictureTexts* lifted)
{
    LayoutDocument doc = _layout_header(data);
    auto objects = data.find("objects");
    if (objects == data.end() || !objects->is_array()) return doc;
    _reserve(doc.entries, objects->size());
    EntryFields fields;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        if (!entry.is_object()) continue;
        entry_fields_of(entry, fields);
        _add_entry(doc.entries, i, fields, lifted);
    }
    _rescale_entries(doc);
    return doc;
}

}  // namespace

namespace {

// The document of a file's text: long picture texts are decoded from the text
// itself, and the rest is read by the fast reader straight into the records.
// When it cannot, read gives the JSON of the whole text (and the reason it is
// refused, with its line and column, as the whole text gives it). padded says
// that the text is followed by JSON_PADDING readable bytes.
template <class Read>
LayoutDocument _read_document(std::string_view text, bool padded, Read read, const std::function<void()>& text_done)
{
    LiftedPictureTexts lifted;
    const std::optional<std::string> reduced = lift_picture_texts(text, lifted);
    std::vector<LoadedEntry> entries;
    Json root;
    bool read_fast = false;
    try {
        read_fast = read_json_layout(reduced ? std::string_view(*reduced) : text, padded && !reduced, root,
                                     [&](std::size_t index, std::size_t count, const EntryFields& entry) {
                                         if (entries.capacity() == 0) _reserve(entries, count);
                                         _add_entry(entries, index, entry, reduced ? &lifted : nullptr);
                                     });
    } catch (const LumevaError&) {
        read_fast = false;
    }
    if (!read_fast) {
        entries.clear();
        Json whole = read(text);
        text_done();
        return _layout_from_json(std::move(whole), nullptr);
    }
    text_done();
    LayoutDocument doc = _layout_header(root);
    doc.entries = std::move(entries);
    _rescale_entries(doc);
    return doc;
}

}  // namespace

LayoutDocument parse_layout_document(std::string_view text)
{
    return _read_document(text, false, [](std::string_view t) { return read_json_text(t); }, [] {});
}

LayoutDocument read_layout_file(const std::filesystem::path& path)
{
    std::string text = read_file_text(path, MAX_LAYOUT_FILE_BYTES, JSON_PADDING);
    const std::size_t size = text.size();
    // The padding the fast reader reads past the end, in the room reserved for it.
    text.append(JSON_PADDING, ' ');
    const std::string_view content = std::string_view(text).substr(0, size);
    // The text goes as soon as it is read.
    return _read_document(content, true, [](std::string_view t) { return read_json_text_padded(t); },
                          [&text] { std::string().swap(text); });
}

void save_layout_file(const std::filesystem::path& path, const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    write_file_atomic(path, layout_document_pieces(store, measure));
}

namespace {

ObjectStore _store_from_objects(std::vector<LayoutObject> objects)
{
    ObjectStore store;
    store.add_all_front(std::move(objects));
    if (!store.object_order().empty()) store.select(store.object_order().front());
    return store;
}

}  // namespace

ObjectStore store_from_document(const LayoutDocument& doc)
{
    std::vector<LayoutObject> objects;
    _reserve(objects, doc.entries.size());
    for (const auto& entry : doc.entries) objects.push_back(entry.object);
    return _store_from_objects(std::move(objects));
}

ObjectStore store_from_document(LayoutDocument&& doc)
{
    std::vector<LayoutObject> objects;
    _reserve(objects, doc.entries.size());
    for (auto& entry : doc.entries) objects.push_back(std::move(entry.object));
    return _store_from_objects(std::move(objects));
}

}  // namespace lumeva
