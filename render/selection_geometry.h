// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

struct Point {
    double x = 0;
    double y = 0;
};

// The handles of a selected object: its four corners and the rotate handle.
enum class Handle { top_left, top_right, bottom_right, bottom_left, rotate };
// In the order they are tested; the corners in the order of the outline.
inline constexpr std::array<Handle, 5> ALL_HANDLES = {Handle::top_left, Handle::top_right, Handle::bottom_right,
                                                      Handle::bottom_left, Handle::rotate};
// The corner diagonally across.
Handle opposite_corner(Handle corner);
// The rotate handle sits this many display pixels beyond the top edge's middle.
// When its circle would leave the preview there, it moves below the object: the
// same distance beyond the bottom edge, or, when that leaves the preview as
// well (an object as tall as the display), the same distance inside it.
inline constexpr double ROTATE_HANDLE_DISTANCE = 14.0;
// The radius of the rotate handle's circle (and the half side of the corner
// squares), in preview pixels.
inline constexpr double HANDLE_RADIUS = 5.0;

// The turned outline of an object on its drawn box: corners tl, tr, br, bl, the
// rotate handle and the centre, in display pixels and in preview pixels.
struct SelectionGeometry {
    std::array<Point, 4> corners;          // tl, tr, br, bl
    std::array<Point, 4> corners_preview;
    Point rotate;
    Point rotate_preview;
    bool rotate_below = false;  // the handle lies below the centre, on the bottom edge's side
    bool turnable = true;       // false for a group: it has no rotate handle
    Point center;

    // The corner's point (the centre for the rotate handle), in display pixels.
    Point corner(Handle corner) const;
};

std::optional<SelectionGeometry> get_selection_geometry_for(const LayoutObject* obj, const DrawnBox* box);

// The outline of several selected objects: the box around their drawn boxes,
// with its corner handles and no rotate handle.
SelectionGeometry get_group_selection_geometry(const DrawnBox& box);

// Where the corner handle i (tl, tr, br, bl) is drawn and taken, in preview
// pixels: on its corner, or, when an edge of the outline is too short to show the
// object between the handles, pushed outward from the centre so that the handles
// leave the small object visible.
Point corner_handle(const SelectionGeometry& g, std::size_t i);

// A preview point in display pixels (divided by the scale, rounded ties to even).
int preview_to_display_x(double px);
int preview_to_display_y(double py);
Point display_to_preview(Point p);

}  // namespace lumeva
