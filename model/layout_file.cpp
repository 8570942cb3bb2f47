// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_file.h"

#include "model/base64.h"
#include "model/display.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/json_reader.h"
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

// A whole-number field: absent when the key is, otherwise at least at_least (a
// value that is no number counts as 0).
Number _read_whole(const Json& entry, const char* key, const char* alt, std::int64_t absent, std::int64_t at_least)
{
    const Json* v = _lookup(entry, key, alt);
    return v ? std::max(at_least, read_whole(*v).value_or(0)) : absent;
}

bool _read_flag(const Json& entry, const char* key, const char* alt, bool absent)
{
    const Json* v = _lookup(entry, key, alt);
    return v ? json_truthy(*v) : absent;
}

std::string _read_text(const Json& entry, const char* key, const char* absent)
{
    const Json* v = _lookup(entry, key);
    return v ? json_to_text(*v) : std::string(absent);
}

Colour _read_colour(const Json& entry, const char* key, const char* alt, Colour absent)
{
    const Json* v = _lookup(entry, key, alt);
    return v ? parse_colour(*v, absent) : absent;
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

// The fixed box of a text: both sides must read as numbers (each at least 1),
// else the text has no box. valign and fit are kept only when not the default.
void _read_text_box(const Json& entry, LayoutObject& o)
{
    const Json* bw = _lookup(entry, "box_width");
    const Json* bh = _lookup(entry, "box_height");
    const std::optional<std::int64_t> w = bw ? read_whole(*bw) : std::nullopt;
    const std::optional<std::int64_t> h = bh ? read_whole(*bh) : std::nullopt;
    if (w && h) {
        o.box_width = std::max<std::int64_t>(1, *w);
        o.box_height = std::max<std::int64_t>(1, *h);
    }
    if (const Json* v = _lookup(entry, "valign"))
        if (const TextValign valign = parse_text_valign(*v); valign != TextValign::top) o.valign = valign;
    if (const Json* f = _lookup(entry, "fit"))
        if (const TextFit fit = parse_text_fit(*f); fit != TextFit::none) o.fit = fit;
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
        // Written only when set, so texts without a box stay as they were.
        if (obj.box_width && obj.box_height) {
            e["box_width"] = _at_least(1, obj.box_width, 1);
            e["box_height"] = _at_least(1, obj.box_height, 1);
        }
        if (const TextValign v = obj.valign.value_or(TextValign::top); v != TextValign::top)
            e["valign"] = text_valign_name(v);
        if (const TextFit f = obj.fit.value_or(TextFit::none); f != TextFit::none) e["fit"] = text_fit_name(f);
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

// The record of a file entry; an entry that may change gives up its picture text
// once decoded. A picture text may stand in the entry as a placeholder of lifted.
template <class Entry>
std::optional<LayoutObject> _entry_to_object(Entry& entry, LiftedPictureTexts* lifted)
{
    if (!entry.is_object()) return std::nullopt;
    const Json* type_value = _lookup(entry, "type");
    const std::optional<ObjectKind> kind =
        parse_kind_word(fold_lower(strip_unicode_space(type_value ? json_to_text(*type_value) : "")));
    if (!kind) return std::nullopt;

    LayoutObject o;
    o.id = new_id();
    o.type = *kind;
    constexpr std::int64_t any = std::numeric_limits<std::int64_t>::min();
    o.x = _read_whole(entry, "x", nullptr, 0, any);
    o.y = _read_whole(entry, "y", nullptr, 0, any);
    o.width = _read_whole(entry, "width", nullptr, 100, 1);
    o.height = _read_whole(entry, "height", nullptr, 50, 1);
    const Json* rotation = _lookup(entry, "rotation");
    o.rotation = rotation ? _round_rotation(*rotation) : 0;

    switch (*kind) {
    case ObjectKind::text: {
        o.text = _read_text(entry, "text", "");
        const Json* family = _lookup(entry, "font_family", "fontFamily");
        o.font_family = family ? parse_font_family(*family) : FontFamily::sans;
        o.font_size = _read_whole(entry, "font_size", "fontSize", 33, 1);
        o.line_spacing = _read_whole(entry, "line_spacing", "lineSpacing", 8, 0);
        o.bold = _read_flag(entry, "bold", nullptr, false);
        o.italic = _read_flag(entry, "italic", nullptr, false);
        o.underline = _read_flag(entry, "underline", nullptr, false);
        o.strike = _read_flag(entry, "strike", nullptr, false);
        const Json* align = _lookup(entry, "align");
        o.align = align ? parse_text_align(*align) : TextAlign::left;
        _read_text_box(entry, o);
        const Json* color = _lookup(entry, "text_color", "textColor");
        o.text_color = color ? parse_text_colour(*color) : TextColour::black;
        o.background = _read_colour(entry, "background", "backgroundMode", Colour::transparent);
        break;
    }
    case ObjectKind::image: {
        const Json* b64 = _lookup(entry, "image_base64", "imageBase64");
        std::string text;
        std::optional<std::vector<std::uint8_t>> decoded;
        bool from_file_text = false;
        if (b64 && json_truthy(*b64)) {
            if (lifted && b64->is_string()) {
                // Decoded from the file's text already.
                if (auto picture = lifted->take(b64->template get_ref<const std::string&>())) {
                    from_file_text = true;
                    if (picture->bytes.empty()) text = std::move(picture->unread);
                    else decoded = std::move(picture->bytes);
                }
            }
            if (!from_file_text) {
                if constexpr (!std::is_const_v<Entry>) {
                    // The entry is the caller's to change, so its text can be moved.
                    Json& movable = const_cast<Json&>(*b64);
                    text = movable.is_string() ? std::move(movable.get_ref<std::string&>()) : json_to_text(movable);
                } else text = json_to_text(*b64);
            }
        }
        if (!from_file_text) {
            if (!text.empty()) decoded = base64_decode(text);
            if (decoded && decoded->empty()) decoded.reset();
        }
        if (!decoded && !text.empty()) o.image_text_unread = std::make_shared<const std::string>(std::move(text));
        o.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(
            decoded ? std::move(*decoded) : std::vector<std::uint8_t>{});
        o.background = _read_colour(entry, "background", "backgroundMode", Colour::transparent);
        o.invert = _read_flag(entry, "invert", nullptr, false);
        o.flip_h = _read_flag(entry, "flip_h", "flipHorizontal", false);
        o.flip_v = _read_flag(entry, "flip_v", "flipVertical", false);
        if (const Json* d = _lookup(entry, "dither"); d && d->is_string())
            o.dither = parse_dither(d->get_ref<const std::string&>());
        // A value that does not read as a number is no threshold: the mode's default.
        if (const Json* t = _lookup(entry, "threshold"))
            if (const auto v = read_whole(*t)) o.threshold = Number(threshold_of(Number(*v), o.dither.value_or(Dither::Threshold)));
        break;
    }
    case ObjectKind::rect:
        o.fill = _read_colour(entry, "fill", "fillMode", Colour::black);
        o.stroke = _read_colour(entry, "stroke", "strokeMode", Colour::transparent);
        o.stroke_width = _read_whole(entry, "stroke_width", "strokeWidth", 2, 0);
        break;
    case ObjectKind::qr:
        o.content = _read_text(entry, "content", "https://");
        o.background = _read_colour(entry, "background", "backgroundMode", Colour::white);
        o.invert = _read_flag(entry, "invert", nullptr, false);
        break;
    case ObjectKind::barcode: {
        o.content = _read_text(entry, "content", "123456789012");
        const Json* bt = _lookup(entry, "barcode_type", "barcodeType");
        o.barcode_type = bt ? parse_barcode_type(*bt) : BarcodeType::code128;
        o.text_size = _read_whole(entry, "text_size", "textSize", 19, 1);
        o.show_text = _read_flag(entry, "show_text", "showText", true);
        o.background = _read_colour(entry, "background", "backgroundMode", Colour::white);
        o.invert = _read_flag(entry, "invert", nullptr, false);
        break;
    }
    }
    return o;
}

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
void _add_entry(std::vector<LoadedEntry>& entries, std::size_t index, Json& entry, LiftedPictureTexts* lifted)
{
    if (auto obj = _entry_to_object(entry, lifted)) entries.emplace_back(index, std::move(*obj));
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
    doc.entries.reserve(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) _add_entry(doc.entries, i, (*objects)[i], lifted);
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
                                     [&](std::size_t index, std::size_t count, Json& entry) {
                                         if (index == 0) entries.reserve(count);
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
    objects.reserve(doc.entries.size());
    for (const auto& entry : doc.entries) objects.push_back(entry.object);
    return _store_from_objects(std::move(objects));
}

ObjectStore store_from_document(LayoutDocument&& doc)
{
    std::vector<LayoutObject> objects;
    objects.reserve(doc.entries.size());
    for (auto& entry : doc.entries) objects.push_back(std::move(entry.object));
    return _store_from_objects(std::move(objects));
}

}  // namespace lumeva
