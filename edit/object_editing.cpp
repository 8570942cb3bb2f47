// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/object_editing.h"

#include "model/display.h"
#include "model/unicode_text.h"
#include "model/value_cleaning.h"
#include "render/object_problem.h"
#include "render/render_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeva {

std::optional<DrawnBox> drawn_box_of(const LayoutObject& obj)
{
    try {
        const auto drawn = render_object(obj);
        if (!drawn) return std::nullopt;
        return drawn->box;
    } catch (const LumevaError&) {
        return placeholder_box(obj);
    }
}

namespace {

int _width(const DrawnBox& box)
{
    return box.x2 - box.x1;
}

int _height(const DrawnBox& box)
{
    return box.y2 - box.y1;
}

}  // namespace

void place_drawn_box_at(LayoutObject& obj, int box_x, int box_y)
{
    const Offset off = render_offset(obj.type);
    // The box is drawn at the stored position plus the offset, so the offset is subtracted here.
    obj.x = static_cast<double>(box_x) - off.dx;
    obj.y = static_cast<double>(box_y) - off.dy;
}

void set_object_rotation_keep_center_at(LayoutObject& obj, double rotation, double cx, double cy)
{
    // The rotation must be set before measuring, because the size of the drawn box depends on the
    // angle.
    obj.rotation = _round_rotation(std::optional<double>(rotation));
    const auto drawn = drawn_box_of(obj);
    if (!drawn) return;
    const Offset off = render_offset(obj.type);
    const double w = _width(*drawn);
    const double h = _height(*drawn);
    // Half the width stays fractional and only the final position is rounded. With cx 50, dx 0 and
    // a width of 20, x becomes 40.
    obj.x = _round_int(std::optional<double>(cx - off.dx - w / 2.0));
    obj.y = _round_int(std::optional<double>(cy - off.dy - h / 2.0));
}

void set_object_rotation_keep_center(LayoutObject& obj, double rotation)
{
    double cx = obj.x.value_or(0.0);
    double cy = obj.y.value_or(0.0);
    // The centre is taken before the rotation changes; afterwards the box would already be the
    // turned one.
    if (const auto drawn = drawn_box_of(obj)) {
        cx = (drawn->x1 + drawn->x2) / 2.0;
        cy = (drawn->y1 + drawn->y2) / 2.0;
    }
    set_object_rotation_keep_center_at(obj, rotation, cx, cy);
}

double rotate_drag_angle(double cx, double cy, double px, double py, bool handle_below)
{
    // Below the pivot the handle points the other way: mirror the pointer through it.
    const double ux = handle_below ? cx - px : px - cx;
    // Display y grows downwards, so this is positive for a pointer above the pivot.
    const double uy = handle_below ? py - cy : cy - py;
    // Passing x first measures the angle clockwise from straight up: a pointer 10 to the right (ux
    // 10, uy 0) gives 90.
    const double degrees = std::atan2(ux, uy) * 180.0 / M_PI;
    // atan2 yields -180 to 180, so -90 becomes 270, while 0 becomes 360 and fmod brings it back to
    // 0.
    return std::fmod(degrees + 360.0, 360.0);
}

namespace {

// The corners around a dragged handle: fixed lies opposite it, along_height shares the fixed
// corner's vertical edge and along_width its horizontal one, both as seen before rotation.
struct _Corners {
    Handle fixed;
    Handle along_height;
    Handle along_width;
};

std::optional<_Corners> _corners_for(Handle handle)
{
    switch (handle) {
    case Handle::top_left: return _Corners{Handle::bottom_right, Handle::top_right, Handle::bottom_left};
    case Handle::top_right: return _Corners{Handle::bottom_left, Handle::top_left, Handle::bottom_right};
    case Handle::bottom_left: return _Corners{Handle::top_right, Handle::bottom_right, Handle::top_left};
    case Handle::bottom_right: return _Corners{Handle::top_left, Handle::bottom_left, Handle::top_right};
    case Handle::rotate: return std::nullopt;
    }
    return std::nullopt;
}

// A missing result counts as 0, which the minimum sizes in scale_object_size then raise.
int _trunc(double v)
{
    return trunc_whole(v).value_or(0);
}

int _round(double v)
{
    return round_whole(v).value_or(0);
}

}  // namespace

// Every size is computed from start and never from obj, so repeated calls during one drag do not
// accumulate rounding. A size missing in start takes the default given in its line.
void scale_object_size(LayoutObject& obj, const LayoutObject& start, double sx, double sy, TextBoxScaling text_box)
{
    switch (obj.type) {
    case ObjectKind::text:
        // A fixed box takes the new size; the fit decides what the lines do in it.
        if (start.box_width && start.box_height) {
            obj.box_width = std::max(1, _round(*start.box_width * sx));
            obj.box_height = std::max(1, _round(*start.box_height * sy));
            // With box_only the font size and line spacing of obj stay as they are.
            if (text_box == TextBoxScaling::box_only) break;
        }
        // A font size of 22 with sx 1.5 and sy 0.5 becomes 33, and a line spacing of 8 becomes 4.
        obj.font_size = std::max(6, _trunc(start.font_size.value_or(22) * std::max(sx, sy)));
        obj.line_spacing = std::max(0, _trunc(start.line_spacing.value_or(8) * std::max(sy, 0.5)));
        break;
    case ObjectKind::rect:
        obj.width = std::max(4, _trunc(start.width.value_or(120) * sx));
        obj.height = std::max(4, _trunc(start.height.value_or(60) * sy));
        break;
    case ObjectKind::image: {
        // The larger factor drives both sides: 100 by 50 with sx 1.5 and sy 1.2 becomes 150 by 75.
        // The minimum of 4 is applied to each side separately, so a very small picture can lose
        // its proportions.
        const double k = std::max({sx, sy, 0.05});
        obj.width = std::max(4, _round(start.width.value_or(100) * k));
        obj.height = std::max(4, _round(start.height.value_or(50) * k));
        break;
    }
    case ObjectKind::qr: {
        // The larger scaled side sets both, so the code stays square: 70 by 70 with sx 2 and sy 1
        // becomes 140 by 140.
        const int side = std::max(8, _trunc(std::max(start.width.value_or(70) * sx, start.height.value_or(70) * sy)));
        obj.width = side;
        obj.height = side;
        break;
    }
    case ObjectKind::barcode:
        obj.width = std::max(28, _trunc(start.width.value_or(140) * std::max(sx, 0.05)));
        obj.height = std::max(20, _trunc(start.height.value_or(80) * std::max(sy, 0.05)));
        break;
    }
}

// Works in three steps: project the pointer onto the two edges that meet at the fixed corner,
// scale the start state by the resulting factors, then measure the result and shift it so that the
// fixed corner lands where it was.
bool resize_object_from_start(LayoutObject& obj, const LayoutObject& start, const DrawnBox& start_box,
                              Handle handle, int mx, int my)
{
    const auto corners = _corners_for(handle);
    const auto g = get_selection_geometry_for(&start, &start_box);
    if (!corners || !g) return false;
    const Point o = g->corner(corners->fixed);
    const Point hp = g->corner(corners->along_height);
    const Point vp = g->corner(corners->along_width);
    const Point u{hp.x - o.x, hp.y - o.y};
    const Point v{vp.x - o.x, vp.y - o.y};
    const double h0 = std::hypot(u.x, u.y);
    const double w0 = std::hypot(v.x, v.y);
    // Both lengths are divisors below, so a collapsed outline is refused before obj is touched.
    if (h0 < 1 || w0 < 1) return false;

    const Point m{mx - o.x, my - o.y};
    // The dot product with an edge, divided by its length, gives the pointer's distance along that
    // edge, which also holds for a rotated object. With v (100, 0) and m (150, 30) the width is
    // 150 and sx 1.5. The absolute value keeps the size positive when the pointer crosses the
    // fixed corner, and no side goes below 12.
    const double new_w = std::max(12.0, std::fabs((m.x * v.x + m.y * v.y) / w0));
    const double new_h = std::max(12.0, std::fabs((m.x * u.x + m.y * u.y) / h0));
    const double sx = new_w / std::max(1.0, w0);
    const double sy = new_h / std::max(1.0, h0);

    // Start from the state at the press, whatever earlier motion did.
    const std::string id = obj.id;
    obj = start;
    // The id is the one field of obj that survives the copy.
    obj.id = id;
    scale_object_size(obj, start, sx, sy);

    // Keep the fixed corner where it was: measure the resized object at (0, 0).
    LayoutObject probe = obj;
    probe.x = 0.0;
    probe.y = 0.0;
    const auto drawn = drawn_box_of(probe);
    // Nothing to measure: the new size is kept and the position stays that of start.
    if (!drawn) return true;
    const auto g2 = get_selection_geometry_for(&probe, &*drawn);
    const Point o2 = g2->corner(corners->fixed);
    // The new centre is the old fixed corner plus the vector from that corner to the centre in the
    // resized outline. With o (10, 10) and an unrotated 40 by 20 outline held at its top left, c
    // is (30, 20), and x comes out as 10 less the offset.
    const Point c{o.x + (g2->center.x - o2.x), o.y + (g2->center.y - o2.y)};
    const Offset off = render_offset(obj.type);
    obj.x = _round(c.x - off.dx - _width(*drawn) / 2.0);
    obj.y = _round(c.y - off.dy - _height(*drawn) / 2.0);
    return true;
}

void align_left(LayoutObject& obj)
{
    // Cancels the render offset, so that the box itself starts at 0 and not the stored position.
    obj.x = static_cast<double>(-render_offset(obj.type).dx);
}

void align_top(LayoutObject& obj)
{
    obj.y = static_cast<double>(-render_offset(obj.type).dy);
}

bool align_right(LayoutObject& obj)
{
    const auto drawn = drawn_box_of(obj);
    if (!drawn) return false;
    // A box wider than the display is placed at its left edge instead of starting at a negative
    // position.
    obj.x = static_cast<double>(std::max(0, DISPLAY_W - _width(*drawn)) - render_offset(obj.type).dx);
    return true;
}

bool align_bottom(LayoutObject& obj)
{
    const auto drawn = drawn_box_of(obj);
    if (!drawn) return false;
    obj.y = static_cast<double>(std::max(0, DISPLAY_H - _height(*drawn)) - render_offset(obj.type).dy);
    return true;
}

bool center_horizontal(LayoutObject& obj)
{
    const auto drawn = drawn_box_of(obj);
    if (!drawn) return false;
    // Integer division truncates toward zero, also for a box wider than the display.
    obj.x = static_cast<double>((DISPLAY_W - _width(*drawn)) / 2 - render_offset(obj.type).dx);
    return true;
}

bool center_vertical(LayoutObject& obj)
{
    const auto drawn = drawn_box_of(obj);
    if (!drawn) return false;
    obj.y = static_cast<double>((DISPLAY_H - _height(*drawn)) / 2 - render_offset(obj.type).dy);
    return true;
}

void nudge(LayoutObject& obj, int dx, int dy)
{
    // A missing coordinate counts as 0, so a nudge gives the object a stored position.
    obj.x = obj.x.value_or(0.0) + dx;
    obj.y = obj.y.value_or(0.0) + dy;
}

std::optional<int> parse_rotation_text(std::string_view text)
{
    const auto v = read_number(Json(std::string(strip_unicode_space(text))));
    if (!v) return std::nullopt;
    // The angle is not reduced here: the text 370 gives 370.
    return round_whole(*v);
}

std::optional<int> parse_whole_number_text(std::string_view text)
{
    const std::string_view t = strip_unicode_space(text);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Refuses both an empty text and a sign without digits, which also makes reading t[0] at the
    // end valid.
    if (i == t.size()) return std::nullopt;
    long long value = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
        // Capping after each digit keeps a long row of digits from overflowing. The loop still
        // runs to the end, so a stray character after the cap is refused.
        value = std::min<long long>(value * 10 + (t[k] - '0'), NUMBER_LIMIT);
    }
    return static_cast<int>(t[0] == '-' ? -value : value);
}

}  // namespace lumeva
