// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "model/value_cleaning.h"

#include <QString>

#include <string>

namespace lumeva {

// The panels' numbers of an object: the stored value cut to a whole number, the
// kind's default when it is absent or not a number.
inline constexpr int DEFAULT_FONT_SIZE = 22;
inline constexpr int DEFAULT_LINE_SPACING = 8;
inline constexpr int DEFAULT_STROKE_WIDTH = 2;
inline constexpr int DEFAULT_BARCODE_TEXT_SIZE = 12;
inline constexpr int MIN_BARCODE_TEXT_SIZE = 6;

inline int font_size_of(const LayoutObject& obj)
{
    return obj.font_size ? trunc_whole(*obj.font_size).value_or(DEFAULT_FONT_SIZE) : DEFAULT_FONT_SIZE;
}

inline int line_spacing_of(const LayoutObject& obj)
{
    return obj.line_spacing ? trunc_whole(*obj.line_spacing).value_or(DEFAULT_LINE_SPACING) : DEFAULT_LINE_SPACING;
}

inline int stroke_width_of(const LayoutObject& obj)
{
    return obj.stroke_width ? trunc_whole(*obj.stroke_width).value_or(DEFAULT_STROKE_WIDTH) : DEFAULT_STROKE_WIDTH;
}

inline int barcode_text_size_of(const LayoutObject& obj)
{
    return obj.text_size ? trunc_whole(*obj.text_size).value_or(DEFAULT_BARCODE_TEXT_SIZE)
                         : DEFAULT_BARCODE_TEXT_SIZE;
}

// The barcode type, Code 128 when absent.
inline BarcodeType barcode_type_of(const LayoutObject& obj)
{
    return obj.barcode_type.value_or(BarcodeType::code128);
}

}  // namespace lumeva
