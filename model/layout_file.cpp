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
#include <charconv>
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

// Gives out the members of an object's file entry in their order: out.text,
// out.whole, out.flag with a key and its value, out.picture with the key of the
// picture's text.
template <class Out>
void _write_entry(const LayoutObject& obj, const BaseSizeMeasurer& measure, Out& out)
{
    out.text("type", kind_word(obj.type));
    out.whole("x", whole_value(obj.x, 0));
    out.whole("y", whole_value(obj.y, 0));

    std::optional<BaseSize> measured;
    if (obj.is(ObjectKind::text) && measure) {
        try {
            measured = measure(obj);
        } catch (const LumevaError&) {
            measured.reset();
        }
    }
    if (measured) {
        out.whole("width", measured->width);
        out.whole("height", measured->height);
    } else {
        out.whole("width", _at_least(1, obj.width, 100));
        out.whole("height", _at_least(1, obj.height, 50));
    }
    out.whole("rotation", _round_rotation(obj.rotation));

    switch (obj.type) {
    case ObjectKind::text:
        out.text("text", obj.text ? std::string_view(*obj.text) : std::string_view());
        out.text("font_family", font_family_name(obj.font_family.value_or(FontFamily::sans)));
        out.whole("font_size", _at_least(1, obj.font_size, 33));
        out.whole("line_spacing", _at_least(0, obj.line_spacing, 8));
        out.flag("bold", obj.bold.value_or(false));
        out.flag("italic", obj.italic.value_or(false));
        out.flag("underline", obj.underline.value_or(false));
        out.flag("strike", obj.strike.value_or(false));
        out.text("align", text_align_name(obj.align.value_or(TextAlign::left)));
        // Written only when set, so texts without a box stay as they were.
        if (obj.box_width && obj.box_height) {
            out.whole("box_width", _at_least(1, obj.box_width, 1));
            out.whole("box_height", _at_least(1, obj.box_height, 1));
        }
        if (const TextValign v = obj.valign.value_or(TextValign::top); v != TextValign::top)
            out.text("valign", text_valign_name(v));
        if (const TextFit f = obj.fit.value_or(TextFit::none); f != TextFit::none) out.text("fit", text_fit_name(f));
        out.text("text_color", text_colour_name(obj.text_color.value_or(TextColour::black)));
        out.text("background", colour_name(obj.background.value_or(Colour::transparent)));
        break;
    case ObjectKind::image: {
        out.picture("image_base64", obj);
        out.text("background", colour_name(obj.background.value_or(Colour::transparent)));
        out.flag("invert", obj.invert.value_or(false));
        out.flag("flip_h", obj.flip_h.value_or(false));
        out.flag("flip_v", obj.flip_v.value_or(false));
        // Written only when not the default, so older files stay as they were.
        const Dither d = obj.dither.value_or(Dither::Threshold);
        if (d != Dither::Threshold) out.text("dither", dither_name(d));
        if (const int t = threshold_of(obj.threshold, d); t != default_threshold(d)) out.whole("threshold", t);
        break;
    }
    case ObjectKind::rect:
        out.text("fill", colour_name(obj.fill.value_or(Colour::black)));
        out.text("stroke", colour_name(obj.stroke.value_or(Colour::transparent)));
        out.whole("stroke_width", _at_least(0, obj.stroke_width, 2));
        break;
    case ObjectKind::qr:
        out.text("content", obj.content ? std::string_view(*obj.content) : std::string_view());
        out.text("background", colour_name(obj.background.value_or(Colour::white)));
        out.flag("invert", obj.invert.value_or(false));
        break;
    case ObjectKind::barcode:
        out.text("content", obj.content ? std::string_view(*obj.content) : std::string_view());
        out.text("barcode_type", barcode_type_name(obj.barcode_type.value_or(BarcodeType::code128)));
        out.whole("text_size", _at_least(1, obj.text_size, 19));
        out.flag("show_text", obj.show_text.value_or(true));
        out.text("background", colour_name(obj.background.value_or(Colour::white)));
        out.flag("invert", obj.invert.value_or(false));
        break;
    }
}

// The entry as a JSON document.
struct _JsonEntry {
    Json e = Json::object();
    void text(const char* key, std::string_view v) { e[key] = std::string(v); }
    void whole(const char* key, std::int64_t v) { e[key] = v; }
    void flag(const char* key, bool v) { e[key] = v; }
    void picture(const char* key, const LayoutObject& obj) { e[key] = _image_text_for_file(obj); }
};

std::optional<Json> _entry_of(const LayoutObject& obj, const BaseSizeMeasurer& measure)
{
    _JsonEntry out;
    _write_entry(obj, measure, out);
    return std::move(out.e);
}

}  // namespace

std::optional<Json> object_to_schema(const LayoutObject& obj, const BaseSizeMeasurer& measure)
{
    return _entry_of(obj, measure);
}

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
        if (obj.box_width && obj.box_height) {
            r.box_width = _scaled(obj.box_width, 1, rx, 1);
            r.box_height = _scaled(obj.box_height, 1, ry, 1);
        }
        break;
    case ObjectKind::barcode: r.text_size = _scaled(obj.text_size, 19, ry, 1); break;
    case ObjectKind::rect: r.stroke_width = _scaled(obj.stroke_width, 2, ry, 0); break;
    case ObjectKind::image:
    case ObjectKind::qr: break;
    }
    return r;
}

namespace {

// The document as JSON.
Json _document_of(const ObjectStore& store, const BaseSizeMeasurer& measure)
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
        if (auto entry = _entry_of(*obj, measure)) objects.push_back(std::move(*entry));
    }
    doc["objects"] = std::move(objects);
    return doc;
}

// The document's text as the JSON library writes it with two-space indentation
// and UTF-8 as it is, written straight from the records into one buffer. Each
// non-empty picture's text is left empty, its place (just after the opening
// quote) and bytes noted in spans and pictures for its text to be encoded
// while the file is written.
class _DocumentText {
public:
    _DocumentText(std::string& out, std::vector<std::pair<std::size_t, std::size_t>>& spans,
                  std::vector<ImageBytes>& pictures)
        : out_(out), spans_(spans), pictures_(pictures)
    {
    }

    void begin_entry()
    {
        out_ += first_entry_ ? "\n    {" : ",\n    {";
        first_entry_ = false;
        first_member_ = true;
    }
    void end_entry() { out_ += "\n    }"; }
    bool any_entry() const { return !first_entry_; }

    void text(const char* key, std::string_view v)
    {
        member(key);
        _write_string(out_, v);
    }
    void whole(const char* key, std::int64_t v)
    {
        member(key);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out_.append(digits, end);
    }
    void flag(const char* key, bool v)
    {
        member(key);
        out_ += v ? "true" : "false";
    }
    void picture(const char* key, const LayoutObject& obj)
    {
        if (!obj.image_bytes || obj.image_bytes->empty()) {
            text(key, _image_text_for_file(obj));
            return;
        }
        member(key);
        out_ += '"';
        spans_.emplace_back(out_.size(), 0);
        pictures_.push_back(obj.image_bytes);
        out_ += '"';
    }

    // A string as the JSON library writes it: plain text as it is, anything that
    // needs escaping or checking (quotes, controls, bytes beyond ASCII) by the
    // library itself.
    static void _write_string(std::string& out, std::string_view v)
    {
        bool plain = true;
        for (const char c : v) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x80 || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (!plain) {
            out += Json(std::string(v)).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
        out += '"';
        out += v;
        out += '"';
    }

private:
    void member(const char* key)
    {
        out_ += first_member_ ? "\n      \"" : ",\n      \"";
        first_member_ = false;
        out_ += key;
        out_ += "\": ";
    }

    std::string& out_;
    std::vector<std::pair<std::size_t, std::size_t>>& spans_;
    std::vector<ImageBytes>& pictures_;
    bool first_entry_ = true;
    bool first_member_ = true;
};

std::string _document_text(const ObjectStore& store, const BaseSizeMeasurer& measure,
                           std::vector<std::pair<std::size_t, std::size_t>>& spans, std::vector<ImageBytes>& pictures)
{
    std::string out;
    out.reserve(64 + store.size() * 320);
    out += "{\n  \"format\": ";
    _DocumentText::_write_string(out, LAYOUT_FORMAT_ID);
    out += ",\n  \"version\": " + std::to_string(LAYOUT_VERSION);
    out += ",\n  \"display\": {\n    \"width\": " + std::to_string(DISPLAY_W) + ",\n    \"height\": " +
           std::to_string(DISPLAY_H) + "\n  },\n  \"objects\": [";
    _DocumentText writer(out, spans, pictures);
    const auto& order = store.object_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const LayoutObject* obj = store.get_object(*it);
        if (!obj) continue;
        writer.begin_entry();
        _write_entry(*obj, measure, writer);
        writer.end_entry();
    }
    out += writer.any_entry() ? "\n  ]\n}" : "]\n}";
    return out;
}

}  // namespace

Json layout_document(const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    return _document_of(store, measure);
}

ContentPieces layout_document_pieces(const ObjectStore& store, const BaseSizeMeasurer& measure)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::vector<ImageBytes> pictures;
    std::string text = _document_text(store, measure, spans, pictures);
    return picture_text_pieces(std::move(text), std::move(spans), std::move(pictures));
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

// Room for the records of count entries.
void _reserve(LayoutDocument& doc, std::size_t count)
{
    _reserve(doc.objects, count);
    doc.indices.reserve(count);
}

// The record of the entry at index of the "objects" array, when it is one.
void _add_entry(LayoutDocument& doc, std::size_t index, const EntryFields& entry, LiftedPictureTexts* lifted)
{
    if (entry_record(entry, lifted, doc.objects.emplace_back())) doc.indices.push_back(index);
    else doc.objects.pop_back();
}

// The records rescaled from the document's display to 296 × 128.
void _rescale_entries(LayoutDocument& doc)
{
    if (doc.display_width == DISPLAY_W && doc.display_height == DISPLAY_H) return;
    for (LayoutObject& object : doc.objects)
        object = _display_scaled_object(object, doc.display_width, doc.display_height);
}

LayoutDocument _layout_from_json(Json data, LiftedPictureTexts* lifted)
{
    LayoutDocument doc = _layout_header(data);
    auto objects = data.find("objects");
    if (objects == data.end() || !objects->is_array()) return doc;
    _reserve(doc, objects->size());
    EntryFields fields;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        if (!entry.is_object()) continue;
        entry_fields_of(entry, fields);
        _add_entry(doc, i, fields, lifted);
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
    LayoutDocument loaded;
    bool reserved = false;
    Json root;
    bool read_fast = false;
    try {
        read_fast = read_json_layout(reduced ? std::string_view(*reduced) : text, padded && !reduced, root,
                                     [&](std::size_t index, std::size_t count, const EntryFields& entry) {
                                         if (!reserved) _reserve(loaded, count);
                                         reserved = true;
                                         _add_entry(loaded, index, entry, reduced ? &lifted : nullptr);
                                     });
    } catch (const LumevaError&) {
        read_fast = false;
    }
    if (!read_fast) {
        loaded = LayoutDocument();
        Json whole = read(text);
        text_done();
        return _layout_from_json(std::move(whole), nullptr);
    }
    text_done();
    LayoutDocument doc = _layout_header(root);
    doc.objects = std::move(loaded.objects);
    doc.indices = std::move(loaded.indices);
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
    _reserve(objects, doc.objects.size());
    objects.insert(objects.end(), doc.objects.begin(), doc.objects.end());
    return _store_from_objects(std::move(objects));
}

ObjectStore store_from_document(LayoutDocument&& doc)
{
    return _store_from_objects(std::move(doc.objects));
}

}  // namespace lumeva
