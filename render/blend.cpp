// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/blend.h"

#include <algorithm>
#include <cstdint>

namespace lumeva {

// Clips the source rectangle to dst, then blends row by row. With x = −3, a source 8 wide covers
// columns 0 to 4 and is read from its column 3. Without overlap the loops do not run.
void composite_layer_over(Layer& dst, const Layer& src, int x, int y)
{
    const std::int64_t x0 = std::max<std::int64_t>(0, x);
    const std::int64_t y0 = std::max<std::int64_t>(0, y);
    const std::int64_t x1 = std::min<std::int64_t>(dst.width(), std::int64_t(x) + src.width());
    const std::int64_t y1 = std::min<std::int64_t>(dst.height(), std::int64_t(y) + src.height());
    for (std::int64_t yy = y0; yy < y1; ++yy) {
        const Rgba* s = src.row(static_cast<int>(yy - y)) + (x0 - x);
        Rgba* d = dst.row(static_cast<int>(yy)) + x0;
        for (std::int64_t xx = x0; xx < x1; ++xx) blend_over(*d++, *s++);
    }
}

}  // namespace lumeva
