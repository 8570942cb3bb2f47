// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

#include <vector>

namespace lumeva {

// A guide line in display pixels: a vertical line at x = at, or a horizontal
// one at y = at, across the whole display.
struct SnapGuide {
    bool vertical = true;
    double at = 0;
    friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

// How far a box must shift to snap, and the lines it then lies on.
struct SnapResult {
    int dx = 0;
    int dy = 0;
    std::vector<SnapGuide> guides;
};

// Snaps the moving box's left and right edges and centre to the display's
// edges and centre line and to the edges and centres of the other boxes, and
// the same vertically; each axis separately, the nearest line within the
// tolerance (in display pixels, inclusive) winning. A shift is whole pixels,
// so a centre half a pixel off a line snaps to the nearer whole pixel. The
// guides are the lines the shifted box's edges or centre lie on (within half
// a pixel), each once.
SnapResult snap_box(const DrawnBox& moving, const std::vector<DrawnBox>& others, int display_w, int display_h,
                    double tolerance_x, double tolerance_y);

}  // namespace lumeva
