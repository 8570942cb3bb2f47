// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/selection_geometry.h"

#include "model/display.h"
#include "model/value_cleaning.h"
#include "render/base_size.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

// Works out where the corners and the rotate handle of a selected object or group lie. Positions
// are computed in display pixels around the centre of the drawn box and then scaled to preview
// pixels, where handle sizes and the fit at the edges are judged. Corners run clockwise from the
// top left of the unturned object, and the code that indexes them relies on that order.
Point SelectionGeometry::corner(Handle corner) const
{
    const auto i = static_cast<std::size_t>(corner);
    return i < 4 ? corners[i] : center;
}

Handle opposite_corner(Handle corner)
{
    switch (corner) {
    case Handle::top_left: return Handle::bottom_right;
    case Handle::top_right: return Handle::bottom_left;
    case Handle::bottom_right: return Handle::top_left;
    case Handle::bottom_left: return Handle::top_right;
    case Handle::rotate: return Handle::rotate;
    }
    return corner;
}

Point corner_handle(const SelectionGeometry& g, std::size_t i)
{
    const Point c = g.corners_preview[i];
    const auto length = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // Corners 0-1 and 1-2 are neighbouring sides, so their lengths are the object's two side
    // lengths in the preview, however it is turned.
    const double shorter = std::min(length(g.corners_preview[0], g.corners_preview[1]),
                                    length(g.corners_preview[1], g.corners_preview[2]));
    // Room for the two half squares and as much of the object between them.
    if (shorter >= 6 * HANDLE_RADIUS) return c;
    const Point mid{(g.corners_preview[0].x + g.corners_preview[2].x) / 2,
                    (g.corners_preview[0].y + g.corners_preview[2].y) / 2};
    const double d = std::hypot(c.x - mid.x, c.y - mid.y);
    // With all corners on one point there is no outward direction, and the division below would be
    // by zero.
    if (d < 1e-9) return c;
    const double push = HANDLE_RADIUS + 1;
    // Moves the corner along the unit vector from the middle: one that lies (3, 4) from it has d 5
    // and shifts by (0.6, 0.8) times push.
    return {c.x + (c.x - mid.x) / d * push, c.y + (c.y - mid.y) / d * push};
}

int preview_to_display_x(double px)
{
    return round_whole(px / SCALE_X).value_or(0);
}

int preview_to_display_y(double py)
{
    return round_whole(py / SCALE_Y).value_or(0);
}

Point display_to_preview(Point p)
{
    return {p.x * SCALE_X, p.y * SCALE_Y};
}

SelectionGeometry get_group_selection_geometry(const DrawnBox& box)
{
    SelectionGeometry g;
    g.center = {(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    g.corners = {Point{double(box.x1), double(box.y1)}, Point{double(box.x2), double(box.y1)},
                 Point{double(box.x2), double(box.y2)}, Point{double(box.x1), double(box.y2)}};
    for (std::size_t i = 0; i < 4; ++i) g.corners_preview[i] = display_to_preview(g.corners[i]);
    // A group has no rotate handle of its own; the centre only fills the field, and turnable tells
    // the two cases apart.
    g.rotate = g.center;
    g.rotate_preview = display_to_preview(g.center);
    g.turnable = false;
    return g;
}

std::optional<SelectionGeometry> get_selection_geometry_for(const LayoutObject* obj, const DrawnBox* box)
{
    if (!obj || !box) return std::nullopt;
    SelectionGeometry g;
    g.center = {(box->x1 + box->x2) / 2.0, (box->y1 + box->y2) / 2.0};
    // The box encloses the turned layer, so it gives only the centre; the side lengths must come
    // from the size before rotation, or a turned object's frame would come out too large.
    const BaseSize size = get_object_base_size(*obj);
    const double hw = size.width / 2.0;
    const double hh = size.height / 2.0;
    const double a = obj->rotation.value_or(0.0) * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Turns an offset from the centre. With y pointing down, a positive angle goes clockwise: at
    // 90° the offset (0, -10) becomes (10, 0), so the top edge faces right.
    auto turn = [&](double dx, double dy) {
        return Point{g.center.x + dx * c - dy * s, g.center.y + dx * s + dy * c};
    };
    g.corners = {turn(-hw, -hh), turn(hw, -hh), turn(hw, hh), turn(-hw, hh)};
    for (std::size_t i = 0; i < 4; ++i) g.corners_preview[i] = display_to_preview(g.corners[i]);

    // Above the top edge where it fits; else below the object, beyond the bottom
    // edge or just inside it. The inner place is used only while it stays clearly
    // below the centre, so the drag keeps its sense of direction.
    const auto fits = [](Point p) {
        // Tests the whole handle square, not just its middle, and expects preview coordinates.
        return p.x - HANDLE_RADIUS >= 0 && p.x + HANDLE_RADIUS <= PREVIEW_W && p.y - HANDLE_RADIUS >= 0 &&
               p.y + HANDLE_RADIUS <= PREVIEW_H;
    };
    const Point above = turn(0, -hh - ROTATE_HANDLE_DISTANCE);
    const Point beyond_bottom = turn(0, hh + ROTATE_HANDLE_DISTANCE);
    const Point inside_bottom = turn(0, hh - ROTATE_HANDLE_DISTANCE);
    // Stays the choice when no other place fits either, even though the handle then reaches beyond
    // the preview.
    g.rotate = above;
    if (!fits(display_to_preview(above))) {
        if (fits(display_to_preview(beyond_bottom))) {
            g.rotate = beyond_bottom;
            g.rotate_below = true;
        } else if (hh >= 2 * ROTATE_HANDLE_DISTANCE && fits(display_to_preview(inside_bottom))) {
            // With hh exactly twice the handle distance, this place is still one full distance
            // from the centre.
            g.rotate = inside_bottom;
            g.rotate_below = true;
        }
    }
    g.rotate_preview = display_to_preview(g.rotate);
    return g;
}

}  // namespace lumeva
