// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"
#include "model/layout_object.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumeva {

class LiftedPictureTexts;

// The names of an object entry that the record reader looks at; the other
// names of an entry are kept by no record.
enum class EntryKey : std::uint8_t {
    type, x, y, width, height, rotation,
    text, font_family, fontFamily, font_size, fontSize, line_spacing, lineSpacing,
    bold, italic, underline, strike, align, box_width, box_height, valign, fit, text_color, textColor,
    background, backgroundMode,
    image_base64, imageBase64, invert, flip_h, flipHorizontal, flip_v, flipVertical, dither, threshold,
    fill, fillMode, stroke, strokeMode, stroke_width, strokeWidth,
    content, barcode_type, barcodeType, text_size, textSize, show_text, showText,
    count_
};

// The values of one object entry under the names the record reader knows, each
// the last value given under its name. Any JSON reader can fill it; the views
// point into the reader's values, which must outlive it.
class EntryFields {
public:
    // The key of an entry's member name, or none for a name no record keeps.
    static std::optional<EntryKey> key_of(std::string_view name);

    void clear() { present_ = 0; }
    void set(EntryKey key, const JsonView& value)
    {
        values_[static_cast<std::size_t>(key)] = value;
        present_ |= std::uint64_t{1} << static_cast<unsigned>(key);
    }
    // The value under key, to be filled in place; only the members its type
    // needs are read.
    JsonView& put(EntryKey key)
    {
        present_ |= std::uint64_t{1} << static_cast<unsigned>(key);
        return values_[static_cast<std::size_t>(key)];
    }
    // The value under key, or under alt when key is absent; null when both are.
    const JsonView* get(EntryKey key) const
    {
        return (present_ >> static_cast<unsigned>(key)) & 1 ? &values_[static_cast<std::size_t>(key)] : nullptr;
    }
    const JsonView* get(EntryKey key, EntryKey alt) const
    {
        const JsonView* v = get(key);
        return v ? v : get(alt);
    }

private:
    static_assert(static_cast<std::size_t>(EntryKey::count_) <= 64);
    std::array<JsonView, static_cast<std::size_t>(EntryKey::count_)> values_;
    std::uint64_t present_ = 0;
};

// The fields of an object of a parsed document (its members point into entry).
void entry_fields_of(const Json& entry, EntryFields& fields);

// Reads the record of an object entry into o, a record as LayoutObject() makes
// it: a fresh id, values cleaned, each absent field at its default. False, with
// o unchanged, when the entry's type is not one of the five. A picture text may
// stand in the entry as a placeholder of lifted.
bool entry_record(const EntryFields& entry, LiftedPictureTexts* lifted, LayoutObject& o);

}  // namespace lumeva
