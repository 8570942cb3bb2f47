// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dashed_frame.h"

#include <algorithm>
#include <cstdint>

namespace lumeva {

namespace {

// Clips the rectangle to the layer, then colours the visible border pixels whose distance to the
// nearer corner along their side falls in a dash.
constexpr std::int64_t FRAME_PX = 2;
constexpr std::int64_t DASH_PX = 6;
constexpr std::int64_t GAP_PX = 4;

bool _dash_at(std::int64_t along)
{
    // Distances 0 to 5 are drawn and 6 to 9 left blank; along must not be negative, since % would
    // then give a value that passes as a dash.
    return along % (DASH_PX + GAP_PX) < DASH_PX;
}

}  // namespace

void draw_dashed_frame(Layer& layer, int left, int top, int w, int h, Rgba colour)
{
    if (w < 1 || h < 1) return;
    // Widened first, so that left + w cannot overflow an int.
    const std::int64_t x0 = left, y0 = top;
    const std::int64_t x_end = x0 + w, y_end = y0 + h;
    const std::int64_t from_x = std::max<std::int64_t>(0, x0), to_x = std::min<std::int64_t>(layer.width(), x_end);
    const std::int64_t from_y = std::max<std::int64_t>(0, y0), to_y = std::min<std::int64_t>(layer.height(), y_end);
    for (std::int64_t y = from_y; y < to_y; ++y) {
        Rgba* row = layer.row(static_cast<int>(y));
        const std::int64_t fy = y - y0;
        const bool top_or_bottom = fy < FRAME_PX || fy >= h - FRAME_PX;
        // Measuring from the nearer end mirrors the pattern: with h = 20, rows 0 and 19 both give
        // 0.
        const std::int64_t from_corner_y = std::min(fy, h - 1 - fy);
        for (std::int64_t x = from_x; x < to_x; ++x) {
            const std::int64_t fx = x - x0;
            const bool side = fx < FRAME_PX || fx >= w - FRAME_PX;
            // The skip stops one pixel short because ++x follows: with x0 = 0 and w = 100, x goes
            // from 2 to 97, then 98.
            if (!top_or_bottom && !side) {
                // Nothing but the right side is left on this row.
                if (x_end - FRAME_PX > x) x = x_end - FRAME_PX - 1;
                continue;
            }
            const std::int64_t from_corner_x = std::min(fx, w - 1 - fx);
            if ((top_or_bottom && _dash_at(from_corner_x)) || (side && _dash_at(from_corner_y)))
                row[x] = colour;
        }
    }
}

}  // namespace lumeva
