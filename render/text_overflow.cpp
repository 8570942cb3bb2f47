// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/text_overflow.h"

#include "model/display.h"
#include "render/layer_ops.h"
#include "render/rendered.h"
#include "render/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumeva {

// Measures two things: how far the unturned lines with their margin stick out of a fixed box, and
// how far the turned lines reach beyond the display. Other objects and blank texts give the
// default result; the LumevaError for a text that is too long passes through to the caller.
TextOverflow text_overflow(const LayoutObject& obj)
{
    if (!obj.is(ObjectKind::text)) return {};
    const auto layout = layout_text(obj);
    if (!layout) return {};
    TextOverflow out;
    if (layout->fixed_box)
        out.box = std::max({std::int64_t(0), -layout->left(), -layout->top(), layout->right() - layout->box_w,
                            layout->bottom() - layout->box_h});

    // The lines without their margin, about the box's centre, turned as the layer is.
    const double w = double(layout->box_w), h = double(layout->box_h);
    // left() and right() include the 1-pixel margin, so adding and subtracting 1 gives the lines'
    // own edges.
    const double l = double(layout->left() + 1) - w / 2, r = double(layout->right() - 1) - w / 2;
    const double t = double(layout->top() + 1) - h / 2, b = double(layout->bottom() - 1) - h / 2;
    const double rotation = obj.rotation.value_or(0.0);
    const double a = rotation * M_PI / 180.0;
    const double c = rotation == 0.0 ? 1.0 : std::cos(a), s = rotation == 0.0 ? 0.0 : std::sin(a);
    // Capped at 2^30 so that the 64-bit sizes fit an int.
    int turned_w = int(std::min<std::int64_t>(layout->box_w, 1 << 30));
    int turned_h = int(std::min<std::int64_t>(layout->box_h, 1 << 30));
    if (rotation != 0.0) rotated_size(turned_w, turned_h, rotation, turned_w, turned_h);
    const DrawnBox box = drawn_box_for(obj, 0, 0, 20, 20);
    // The turn keeps the box's centre, so the centre follows from the drawn corner and half the
    // turned size.
    const double cx = box.x1 + turned_w / 2.0, cy = box.y1 + turned_h / 2.0;
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    // A turned rectangle has its extremes at its corners, so these four points suffice.
    for (const auto& [px, py] : std::array<std::pair<double, double>, 4>{{{l, t}, {r, t}, {r, b}, {l, b}}}) {
        const double x = cx + px * c - py * s, y = cy + px * s + py * c;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Parts of a pixel count as a pixel beyond the edge.
    const double beyond = std::max({0.0, -x0, x1 - DISPLAY_W, -y0, y1 - DISPLAY_H});
    // The small allowance absorbs rounding errors from the turn: 3.0000000001 stays 3, while 2.2
    // becomes 3.
    out.tag = static_cast<std::int64_t>(std::ceil(beyond - 1e-9));
    return out;
}

}  // namespace lumeva
