// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace lumeva {

namespace {

struct Axis {
    std::array<double, 3> features;  // low edge, centre, high edge of the moving box
    std::vector<double> targets;
};

// A box's edges and centre on one axis.
std::array<double, 3> _lines_of(int low, int high)
{
    // Dividing by 2.0 keeps a half-pixel centre: 0 and 15 give 7.5.
    return {static_cast<double>(low), (low + high) / 2.0, static_cast<double>(high)};
}

void _add_lines(std::vector<double>& lines, int low, int high)
{
    const auto box_lines = _lines_of(low, high);
    lines.insert(lines.end(), box_lines.begin(), box_lines.end());
}

// The whole-pixel shift onto the nearest target within the tolerance, and the
// lines the shifted features then lie on.
int _snap_axis(const Axis& axis, double tolerance, bool vertical, std::vector<SnapGuide>& guides)
{
    std::optional<double> best;
    for (const double feature : axis.features)
        for (const double target : axis.targets) {
            const double d = target - feature;
            // Only a strictly nearer target replaces the best, so on a tie the earlier one stays:
            // features go from low edge to high edge, targets in the order they were added.
            if (std::abs(d) <= tolerance && (!best || std::abs(d) < std::abs(*best))) best = d;
        }
    // Without a snap there are no guides either, even if tolerance is all that was missing.
    if (!best) return 0;
    // lround rounds halves away from zero, so 2.5 shifts by 3 and -2.5 by -3. The feature may then
    // miss its line by half a pixel, which the 0.5 below allows for.
    const int shift = static_cast<int>(std::lround(*best));
    std::vector<double> hit;
    // All pairs are checked again because one shift can bring several features onto lines. Targets
    // repeat when boxes share an edge, hence the search before adding.
    for (const double feature : axis.features)
        for (const double target : axis.targets)
            if (std::abs(feature + shift - target) <= 0.5 &&
                std::find(hit.begin(), hit.end(), target) == hit.end())
                hit.push_back(target);
    std::sort(hit.begin(), hit.end());
    for (const double at : hit) guides.push_back({vertical, at});
    return shift;
}

}  // namespace

SnapResult snap_box(const DrawnBox& moving, const std::vector<DrawnBox>& others, int display_w, int display_h,
                    double tolerance_x, double tolerance_y)
{
    Axis x{_lines_of(moving.x1, moving.x2), {}};
    Axis y{_lines_of(moving.y1, moving.y2), {}};
    // The display's lines go in first and so win ties against those of other boxes for the same
    // feature.
    _add_lines(x.targets, 0, display_w);
    _add_lines(y.targets, 0, display_h);
    for (const DrawnBox& box : others) {
        _add_lines(x.targets, box.x1, box.x2);
        _add_lines(y.targets, box.y1, box.y2);
    }
    SnapResult result;
    // Both calls append to the same list, so vertical guides come before horizontal ones.
    result.dx = _snap_axis(x, tolerance_x, true, result.guides);
    result.dy = _snap_axis(y, tolerance_y, false, result.guides);
    return result;
}

}  // namespace lumeva
