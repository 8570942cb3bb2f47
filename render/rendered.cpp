// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rendered.h"

#include <algorithm>

#include "model/value_cleaning.h"

#include <cmath>

namespace lumeva {

// Turns a record's optional fields into the whole pixels, boxes and colours that the rasterizers
// work with. Missing values end in a fallback: the caller's default for numbers, a clear colour
// for colours.
int rounded_field(const std::optional<double>& value, int absent)
{
    if (!value) return absent;
    // A number that round_whole gives no result for falls back just as a missing one does.
    return round_whole(*value).value_or(absent);
}

DrawnBox box_around(const DrawnBox& a, const DrawnBox& b)
{
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

std::optional<DrawnBox> box_around(const std::optional<DrawnBox>& a, const DrawnBox& b)
{
    return a ? box_around(*a, b) : b;
}

int truncated_field(const std::optional<double>& value, int absent)
{
    if (!value) return absent;
    return trunc_whole(*value).value_or(absent);
}

DrawnBox drawn_box_for(const LayoutObject& obj, const Layer& layer, int default_x, int default_y)
{
    return drawn_box_for(obj, layer.width(), layer.height(), default_x, default_y);
}

DrawnBox drawn_box_for(const LayoutObject& obj, int w, int h, int default_x, int default_y)
{
    const Offset off = render_offset(obj.type);
    // The offset joins after the rounding: x 10.4 with dx 2 gives x1 12, and w 30 then gives x2
    // 42.
    const int x1 = rounded_field(obj.x, default_x) + off.dx;
    const int y1 = rounded_field(obj.y, default_y) + off.dy;
    return {x1, y1, x1 + w, y1 + h};
}

Rgba colour_mode_fill(std::optional<Colour> mode)
{
    if (mode == Colour::white) return OPAQUE_WHITE;
    if (mode == Colour::black) return OPAQUE_BLACK;
    // An absent mode equals neither colour, so it ends here together with transparent.
    return CLEAR_BLACK;
}

Rgba colour_mode_rotation_fill(std::optional<Colour> mode)
{
    if (mode == Colour::white) return OPAQUE_WHITE;
    if (mode == Colour::black) return OPAQUE_BLACK;
    return CLEAR_WHITE;
}

}  // namespace lumeva
