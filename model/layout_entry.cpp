// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_entry.h"

#include "model/base64.h"
#include "model/picture_texts.h"
#include "model/unicode_text.h"
#include "model/value_cleaning.h"

#include <algorithm>
#include <limits>

namespace lumeva {

namespace {

// The order must match EntryKey exactly, because an index into this array is cast to the key and
// back. Too many names fail to compile, but a forgotten one leaves an empty view at the end, and
// hash() must not be given an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(EntryKey::count_)> NAMES = {
    "type", "x", "y", "width", "height", "rotation",
    "text", "font_family", "fontFamily", "font_size", "fontSize", "line_spacing", "lineSpacing",
    "bold", "italic", "underline", "strike", "align", "box_width", "box_height", "valign", "fit", "text_color",
    "textColor",
    "background", "backgroundMode",
    "image_base64", "imageBase64", "invert", "flip_h", "flipHorizontal", "flip_v", "flipVertical", "dither",
    "threshold",
    "fill", "fillMode", "stroke", "strokeMode", "stroke_width", "strokeWidth",
    "content", "barcode_type", "barcodeType", "text_size", "textSize", "show_text", "showText",
};

// Names are found through a small open table hashed on their length and three
// of their letters, so that a member name costs a probe and one comparison.
class NameTable {
public:
    // Each name goes into the first free slot from its hash onwards, wrapping at the end. find()
    // walks the same way, so both must keep using the same hash and the same step.
    NameTable()
    {
        slots_.fill(EMPTY);
        for (std::size_t k = 0; k < NAMES.size(); ++k) {
            std::size_t i = hash(NAMES[k]);
            while (slots_[i] != EMPTY) i = (i + 1) % SLOTS;
            slots_[i] = static_cast<std::uint8_t>(k);
        }
    }

    // Probes from the name's hash until it meets the name or an empty slot. An empty slot proves
    // the name is unknown, since the constructor would have used it; this holds because nothing is
    // ever removed.
    std::optional<EntryKey> find(std::string_view name) const
    {
        // hash() reads the first and last letter, which an empty name does not have.
        if (name.empty()) return std::nullopt;
        // The loop needs no bound: at most 64 keys share 256 slots, so it always reaches an empty
        // one.
        for (std::size_t i = hash(name);; i = (i + 1) % SLOTS) {
            const std::uint8_t k = slots_[i];
            if (k == EMPTY) return std::nullopt;
            if (_same(NAMES[k], name)) return static_cast<EntryKey>(k);
        }
    }

private:
    static constexpr std::size_t SLOTS = 256;

    // Names are a few letters: a loop is quicker than a call to compare them.
    static bool _same(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Can't be mistaken for an index into NAMES, as there are at most 64 keys.
    static constexpr std::uint8_t EMPTY = 0xFF;

    static std::size_t hash(std::string_view s)
    {
        const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(s[i])); };
        // Worked for "x" (code 120): 1 * 61 + 120 * 7 + 120 * 3 + 120 = 1381, and 1381 % 256 gives
        // slot 101. Names that share a slot are told apart by the full comparison in find().
        return (s.size() * 61 + at(0) * 7 + at(s.size() - 1) * 3 + at(s.size() / 2)) % SLOTS;
    }

    std::array<std::uint8_t, SLOTS> slots_{};
};

const NameTable& _names()
{
    // Built once on first use, an initialisation C++ makes thread-safe, and only read afterwards.
    static const NameTable table;
    return table;
}

// A whole-number field: absent when the key is, otherwise at least at_least (a
// value that is no number counts as 0).
Number _whole(const JsonView* v, std::int64_t absent, std::int64_t at_least)
{
    // With absent 100 and at_least 1, a missing width gives 100, a width of -5 gives 1, and an
    // unreadable one counts as 0 and so also gives 1. The absent value itself is not raised to
    // at_least.
    return v ? std::max(at_least, read_whole(*v).value_or(0)) : absent;
}

bool _flag(const JsonView* v, bool absent)
{
    // A key that is present with a falsy value gives false even where the default is true, as for
    // show_text.
    return v ? json_truthy(*v) : absent;
}

std::string _text(const JsonView* v, const char* absent)
{
    return v ? json_to_text(*v) : std::string(absent);
}

Colour _colour(const JsonView* v, Colour absent)
{
    return v ? parse_colour(*v, absent) : absent;
}

bool _is_string(const JsonView* v)
{
    return v && v->type == Json::value_t::string;
}

// The picture of an entry: its bytes, or the text that gave none (kept to be
// written back as it was read).
void _read_picture(const JsonView* b64, LiftedPictureTexts* lifted, LayoutObject& o)
{
    // At most one of these two holds data when the branches below are done: decoded for a picture,
    // unread for a text that gave none.
    std::optional<std::vector<std::uint8_t>> decoded;
    std::string unread;
    if (b64 && json_truthy(*b64)) {
        std::optional<LiftedPicture> picture;
        // The string may be a placeholder for a picture taken out of the file earlier. When lifted
        // has nothing for it, the string is decoded as ordinary base64 below.
        if (lifted && _is_string(b64)) picture = lifted->take(b64->text);
        if (picture) {
            // Decoded from the file's text already.
            if (picture->bytes.empty()) unread = std::move(picture->unread);
            else decoded = std::move(picture->bytes);
        } else if (_is_string(b64)) {
            decoded = base64_decode(b64->text);
            // A text that decodes to no bytes counts as unreadable, so that it is kept in unread
            // instead of being lost.
            if (decoded && decoded->empty()) decoded.reset();
            if (!decoded) unread = std::string(b64->text);
        } else {
            // A value of another type, such as a number, is tried in its text form; that text is
            // kept only if it gives no picture.
            unread = json_to_text(*b64);
            if (!unread.empty()) decoded = base64_decode(unread);
            if (decoded && decoded->empty()) decoded.reset();
            if (decoded) unread.clear();
        }
    }
    if (!decoded && !unread.empty()) o.image_text_unread = std::make_shared<const std::string>(std::move(unread));
    // Set in every case, to an empty vector when there is no picture, so image_bytes of an image
    // record is not null after this.
    o.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(decoded ? std::move(*decoded)
                                                                              : std::vector<std::uint8_t>{});
}

// The fixed box of a text: both sides must read as numbers (each at least 1),
// else the text has no box. valign and fit are kept only when not the default.
void _read_text_box(const EntryFields& entry, LayoutObject& o)
{
    using K = EntryKey;
    const JsonView* bw = entry.get(K::box_width);
    const JsonView* bh = entry.get(K::box_height);
    const std::optional<std::int64_t> w = bw ? read_whole(*bw) : std::nullopt;
    const std::optional<std::int64_t> h = bh ? read_whole(*bh) : std::nullopt;
    // The width or the height alone changes nothing; a zero or negative side is raised to 1.
    if (w && h) {
        o.box_width = std::max<std::int64_t>(1, *w);
        o.box_height = std::max<std::int64_t>(1, *h);
    }
    // valign and fit are read whether or not the text has a box.
    if (const JsonView* v = entry.get(K::valign))
        if (const TextValign valign = parse_text_valign(*v); valign != TextValign::top) o.valign = valign;
    if (const JsonView* f = entry.get(K::fit))
        if (const TextFit fit = parse_text_fit(*f); fit != TextFit::none) o.fit = fit;
}

}  // namespace

std::optional<EntryKey> EntryFields::key_of(std::string_view name)
{
    return _names().find(name);
}

void entry_fields_of(const Json& entry, EntryFields& fields)
{
    // Only resets the presence bits. Views of an earlier entry stay in the array but get() no
    // longer hands them out, so one EntryFields can serve many entries.
    fields.clear();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // Names without a key are skipped. The stored views point into entry, which must live as
        // long as fields is used.
        if (const auto key = EntryFields::key_of(it.key())) fields.set(*key, json_view(it.value()));
    }
}

bool entry_record(const EntryFields& entry, LiftedPictureTexts* lifted, LayoutObject& o)
{
    using K = EntryKey;
    const JsonView* type_value = entry.get(K::type);
    // Space around the word and its case do not matter: " QR " and "qr" are looked up as the same
    // word.
    const std::optional<ObjectKind> kind =
        parse_kind_word(fold_lower(strip_unicode_space(type_value ? json_to_text(*type_value) : "")));
    // This must stay ahead of the first write to o, which the caller is promised to find unchanged
    // on false.
    if (!kind) return false;

    o.id = new_id();
    o.type = *kind;
    // The smallest value as lower bound means no bound, so x and y may be negative.
    constexpr std::int64_t any = std::numeric_limits<std::int64_t>::min();
    o.x = _whole(entry.get(K::x), 0, any);
    o.y = _whole(entry.get(K::y), 0, any);
    o.width = _whole(entry.get(K::width), 100, 1);
    o.height = _whole(entry.get(K::height), 50, 1);
    const JsonView* rotation = entry.get(K::rotation);
    o.rotation = rotation ? _round_rotation(*rotation) : 0;

    // Only the members of the entry's own kind are set; the others keep what LayoutObject() gave
    // them, which is why o has to be a new record.
    switch (*kind) {
    case ObjectKind::text: {
        o.text = _text(entry.get(K::text), "");
        // Where a field has two spellings, the one with the underscore wins if the entry has both.
        const JsonView* family = entry.get(K::font_family, K::fontFamily);
        o.font_family = family ? parse_font_family(*family) : FontFamily::sans;
        o.font_size = _whole(entry.get(K::font_size, K::fontSize), 33, 1);
        o.line_spacing = _whole(entry.get(K::line_spacing, K::lineSpacing), 8, 0);
        o.bold = _flag(entry.get(K::bold), false);
        o.italic = _flag(entry.get(K::italic), false);
        o.underline = _flag(entry.get(K::underline), false);
        o.strike = _flag(entry.get(K::strike), false);
        const JsonView* align = entry.get(K::align);
        o.align = align ? parse_text_align(*align) : TextAlign::left;
        _read_text_box(entry, o);
        const JsonView* color = entry.get(K::text_color, K::textColor);
        o.text_color = color ? parse_text_colour(*color) : TextColour::black;
        o.background = _colour(entry.get(K::background, K::backgroundMode), Colour::transparent);
        break;
    }
    case ObjectKind::image: {
        _read_picture(entry.get(K::image_base64, K::imageBase64), lifted, o);
        o.background = _colour(entry.get(K::background, K::backgroundMode), Colour::transparent);
        o.invert = _flag(entry.get(K::invert), false);
        o.flip_h = _flag(entry.get(K::flip_h, K::flipHorizontal), false);
        o.flip_v = _flag(entry.get(K::flip_v, K::flipVertical), false);
        // Anything but a string leaves dither unset. It has to be read before the threshold, whose
        // conversion depends on the mode.
        if (const JsonView* d = entry.get(K::dither); _is_string(d)) o.dither = parse_dither(d->text);
        // A value that does not read as a number is no threshold: the mode's default.
        if (const JsonView* t = entry.get(K::threshold))
            if (const auto v = read_whole(*t))
                o.threshold = Number(threshold_of(Number(*v), o.dither.value_or(Dither::Threshold)));
        break;
    }
    case ObjectKind::rect:
        o.fill = _colour(entry.get(K::fill, K::fillMode), Colour::black);
        o.stroke = _colour(entry.get(K::stroke, K::strokeMode), Colour::transparent);
        o.stroke_width = _whole(entry.get(K::stroke_width, K::strokeWidth), 2, 0);
        break;
    case ObjectKind::qr:
        o.content = _text(entry.get(K::content), "https://");
        // Codes default to a white background, while texts and images default to a transparent
        // one.
        o.background = _colour(entry.get(K::background, K::backgroundMode), Colour::white);
        o.invert = _flag(entry.get(K::invert), false);
        break;
    case ObjectKind::barcode: {
        o.content = _text(entry.get(K::content), "123456789012");
        const JsonView* bt = entry.get(K::barcode_type, K::barcodeType);
        o.barcode_type = bt ? parse_barcode_type(*bt) : BarcodeType::code128;
        o.text_size = _whole(entry.get(K::text_size, K::textSize), 19, 1);
        // The one flag whose default is true: a barcode shows its text unless the entry turns that
        // off.
        o.show_text = _flag(entry.get(K::show_text, K::showText), true);
        o.background = _colour(entry.get(K::background, K::backgroundMode), Colour::white);
        o.invert = _flag(entry.get(K::invert), false);
        break;
    }
    }
    return true;
}

}  // namespace lumeva
