// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/barcode_type.h"
#include "model/colour.h"
#include "model/font_family.h"
#include "model/number.h"
#include "model/picture_shading.h"
#include "model/text_align.h"
#include "model/text_box.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// The five object kinds. Code dispatches on them with switch statements without a
// default, so a kind left out anywhere is a compiler warning. Only the file
// boundary (and text output) deals in the stored type words.
enum class ObjectKind { text, image, rect, qr, barcode };

inline constexpr ObjectKind ALL_OBJECT_KINDS[] = {ObjectKind::text, ObjectKind::image, ObjectKind::rect,
                                                  ObjectKind::qr, ObjectKind::barcode};

// The stored type word of a kind: "text", "image", "rect", "qr", "barcode".
std::string_view kind_word(ObjectKind kind);
// The kind of a stored type word, exactly as written (callers fold case and
// space first); nothing for an unknown word.
std::optional<ObjectKind> parse_kind_word(std::string_view word);

// Short names for the kinds.
namespace ObjectType {
inline constexpr ObjectKind TEXT = ObjectKind::text;
inline constexpr ObjectKind IMAGE = ObjectKind::image;
inline constexpr ObjectKind RECT = ObjectKind::rect;
inline constexpr ObjectKind QR = ObjectKind::qr;
inline constexpr ObjectKind BARCODE = ObjectKind::barcode;
}  // namespace ObjectType

using ImageBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// One object of the layout. Every field but id and type may be absent; each reader
// then applies its own default. Positions and sizes are Numbers: whole numbers
// exactly as read or set, which the readers can truncate, round or clamp as they
// need; rotation is a real number of degrees. Words of a closed set (colours,
// alignment, font family, barcode type, shading) are their enums, cleaned once
// when the file is read. The alias pairs of the layout
// file (line_spacing/line_gap, font_family/font_name, text_color/text_color_mode,
// background/background_mode, fill/fill_mode, stroke/stroke_mode) are one member
// each, so both names always hold the same value. flip_h also stands for
// flip_horizontal and flip_v for flip_vertical.
struct LayoutObject {
    std::string id;
    ObjectKind type = ObjectKind::text;

    std::optional<Number> x, y, width, height;
    std::optional<double> rotation;

    // text
    std::optional<std::string> text;
    std::optional<FontFamily> font_family;   // also font_name
    std::optional<Number> font_size;
    std::optional<Number> line_spacing;      // also line_gap
    std::optional<bool> bold, italic, underline, strike;
    std::optional<TextAlign> align;
    std::optional<TextColour> text_color;    // also text_color_mode
    // A fixed box when both sides are present: the lines are aligned, shrunk or
    // wrapped within it instead of the layer growing with them.
    std::optional<Number> box_width, box_height;
    std::optional<TextValign> valign;
    std::optional<TextFit> fit;

    // text, image, qr, barcode
    std::optional<Colour> background;        // also background_mode

    // image: the picture file's bytes exactly as read; shared between copies and
    // undo states, never changed in place. The file's Base64 text is decoded when
    // loading and encoded again when saving; it is not kept.
    ImageBytes image_bytes;
    // The file's picture text when it gave no bytes (wrong padding, letters
    // beyond ASCII, nothing of the alphabet): drawing reports the picture as
    // unreadable, and saving writes the text back as it was read, for the user
    // to mend. Shared between copies like the bytes, and compared as they are.
    std::shared_ptr<const std::string> image_text_unread;
    std::optional<bool> invert;               // image, qr, barcode
    std::optional<bool> flip_h, flip_v;
    std::optional<Dither> dither;
    std::optional<Number> threshold;

    // rect
    std::optional<Colour> fill;               // also fill_mode
    std::optional<Colour> stroke;             // also stroke_mode
    std::optional<Number> stroke_width;

    // qr, barcode
    std::optional<std::string> content;
    std::optional<BarcodeType> barcode_type;
    std::optional<bool> show_text;
    std::optional<Number> text_size;

    bool is(ObjectKind k) const { return type == k; }
    // Field by field; pictures are equal when they share their bytes.
    friend bool operator==(const LayoutObject&, const LayoutObject&) = default;
};

// The fixed shift between a stored position and the drawn box's top-left corner.
struct Offset {
    int dx = 0;
    int dy = 0;
};
Offset render_offset(ObjectKind kind);

// A fresh id: the first 8 hex digits of a random version-4 UUID (32 random bits).
std::string new_id();

}  // namespace lumeva
