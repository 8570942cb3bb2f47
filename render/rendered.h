// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/layer.h"

#include <optional>

namespace lumeva {

// Where a layer lands on the display: (x1, y1) is its top-left pixel, (x2, y2)
// lies one past the last covered column and row.
struct DrawnBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const DrawnBox&, const DrawnBox&) = default;
};

// The box around both; a box of none is the other one.
DrawnBox box_around(const DrawnBox& a, const DrawnBox& b);
std::optional<DrawnBox> box_around(const std::optional<DrawnBox>& a, const DrawnBox& b);

// A rasterizer's result: the layer, already turned, and its drawn box. The
// layer's top-left pixel lands at (box.x1 + layer_x, box.y1 + layer_y): a text
// whose lines reach beyond its fixed box draws them beyond its drawn box, which
// stays the box. Every other layer covers its drawn box exactly.
struct Rendered {
    Layer layer;
    DrawnBox box;
    int layer_x = 0;
    int layer_y = 0;
};

// The drawn box of a layer for a record: rounded x and y (or the rasterizer's
// defaults when absent) plus the type's render offset.
DrawnBox drawn_box_for(const LayoutObject& obj, const Layer& layer, int default_x, int default_y);
// The same for a box of w × h pixels.
DrawnBox drawn_box_for(const LayoutObject& obj, int w, int h, int default_x, int default_y);

// Field readers shared by the rasterizers. "rounded" is ties to even.
int rounded_field(const std::optional<double>& value, int absent);
int truncated_field(const std::optional<double>& value, int absent);

// The layer colour of a colour: opaque white or black, clear black for
// transparent and for none.
Rgba colour_mode_fill(std::optional<Colour> mode);
// The fill for the corners a rotation adds: clear white for transparent.
Rgba colour_mode_rotation_fill(std::optional<Colour> mode);

}  // namespace lumeva
