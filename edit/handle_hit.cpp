// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/handle_hit.h"

#include <cmath>

namespace lumeva {

std::optional<std::string> handle_at(const SelectionGeometry& g, double px, double py)
{
    for (std::size_t i = 0; i < HANDLE_NAMES.size(); ++i) {
        const Point h = i < 4 ? g.corners_preview[i] : g.rotate_preview;
        if (std::fabs(px - h.x) <= HANDLE_REACH && std::fabs(py - h.y) <= HANDLE_REACH)
            return std::string(HANDLE_NAMES[i]);
    }
    return std::nullopt;
}

}  // namespace lumeva
