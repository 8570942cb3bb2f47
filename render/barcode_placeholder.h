// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

namespace lumeva {

// The default width of a barcode placeholder without a stored width (the
// width the record's selection box assumes).
inline constexpr int BARCODE_PLACEHOLDER_WIDTH = 140;

// What a barcode record whose fields are not filled draws: its box as a real
// code of the record would take it (stored width, height, text line,
// background, invert, rotation), the bar area outlined by a dashed frame, and
// the typed content centred as its human-readable line, or inside the frame
// when the line is hidden.
Rendered render_barcode_placeholder(const LayoutObject& obj);

}  // namespace lumeva
