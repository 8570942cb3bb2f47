// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/handle_hit.h"

#include <cmath>

namespace lumeva {

std::optional<Handle> handle_at(const SelectionGeometry& g, double px, double py)
{
    for (std::size_t i = 0; i < ALL_HANDLES.size(); ++i) {
        // Index 4 is tested against rotate_preview, so an object that cannot be turned stops after
        // the corners. A corner wins where both are within reach.
        if (i == 4 && !g.turnable) break;
        const Point h = i < 4 ? corner_handle(g, i) : g.rotate_preview;
        if (std::fabs(px - h.x) <= HANDLE_REACH && std::fabs(py - h.y) <= HANDLE_REACH) return ALL_HANDLES[i];
    }
    return std::nullopt;
}

}  // namespace lumeva
