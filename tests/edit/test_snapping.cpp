// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/snapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeva {
namespace {

// Checks how a moving box is pulled onto nearby lines: the edges and centre lines of the display
// and of the other boxes. Each case gives a box and a tolerance, and compares the shift on each
// axis and the guides to be shown. The guides are the lines the box meets after the shift,
// vertical ones first.
SnapGuide vline(double at) { return {true, at}; }
SnapGuide hline(double at) { return {false, at}; }

TEST(Snapping, NearestLineWithinTheToleranceOnEachAxis)
{
    // Offers vertical lines at 200, 225 and 250 and horizontal ones at 90, 100 and 110, besides
    // the display's own.
    const std::vector<DrawnBox> others = {{200, 90, 250, 110}};
    struct Case {
        std::string name;
        DrawnBox moving;
        double tolerance;
        int dx, dy;
        std::vector<SnapGuide> guides;
    };
    // In the nearest-line row the left edge is 5 from 200, the centre 2 from 225 and the right
    // edge 1 from 250, so the shift is -1. In the half-pixel row the centre 147.5 moves to 148.5,
    // and the guide at 148 still shows.
    const std::vector<Case> cases = {
        {"far from every line", {20, 30, 60, 50}, 3, 0, 0, {}},
        {"left edge onto the display's left edge", {2, 30, 42, 50}, 3, -2, 0, {vline(0)}},
        {"right edge onto the display's right edge", {260, 30, 293, 50}, 3, 3, 0, {vline(296)}},
        {"just beyond the tolerance", {4, 30, 44, 50}, 3, 0, 0, {}},
        {"at the tolerance, inclusive", {-3, 30, 37, 50}, 3, 3, 0, {vline(0)}},
        {"centre onto the display's centre lines", {126, 44, 166, 80}, 3, 2, 2, {vline(148), hline(64)}},
        {"the nearest of several lines wins", {195, 30, 251, 50}, 6, -1, 0, {vline(250)}},
        {"left edge onto another box's right edge", {252, 30, 280, 50}, 3, -2, 0, {vline(250)}},
        {"bottom onto another box's top, sides to its sides", {199, 60, 249, 88}, 3, 1, 2,
         {vline(200), vline(225), vline(250), hline(90)}},
        {"a centre half a pixel off shifts a whole pixel", {127, 10, 168, 20}, 3, 1, 0, {vline(148)}},
        {"a larger tolerance reaches further", {10, 30, 50, 50}, 10, -10, 0, {vline(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapResult r = snap_box(c.moving, others, 296, 128, c.tolerance, c.tolerance);
        EXPECT_EQ(r.dx, c.dx);
        EXPECT_EQ(r.dy, c.dy);
        EXPECT_EQ(r.guides, c.guides);
    }
}

TEST(Snapping, TolerancesDifferPerAxis)
{
    // Both near edges are 3 from the display's edge: beyond the tolerance of 2 across, within the
    // 4 down.
    const SnapResult r = snap_box({3, 3, 43, 23}, {}, 296, 128, 2, 4);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, -3);
    EXPECT_EQ(r.guides, std::vector<SnapGuide>{hline(0)});
}

}  // namespace
}  // namespace lumeva
