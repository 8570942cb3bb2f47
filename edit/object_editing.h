// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/object_store.h"
#include "render/rendered.h"
#include "render/selection_geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// Where the object lands on the display; for one that cannot be drawn, the box
// its placeholder marks, so that it can still be moved, turned and sized. None
// for an object that draws nothing.
std::optional<DrawnBox> drawn_box_of(const LayoutObject& obj);

// Stores the position that puts the object's drawn box's top-left corner at
// (box_x, box_y), taking the type's render offset into account.
void place_drawn_box_at(LayoutObject& obj, int box_x, int box_y);

// Sets the rotation (rounded, reduced into 0…359) and moves the object so that
// its new drawn box is centred on (cx, cy). An object that draws nothing keeps
// its position.
void set_object_rotation_keep_center_at(LayoutObject& obj, double rotation, double cx, double cy);
// The same about the centre of the object's current drawn box (or its stored
// position when it draws nothing).
void set_object_rotation_keep_center(LayoutObject& obj, double rotation);

// The angle of a rotate drag: 0 with the pointer straight above the pivot, 90 to
// its right, 180 below, 270 to its left; a real value in [0, 360). With the
// handle below the object (handle_below) the pointer stands for the bottom
// edge's side: 0 with it straight below the pivot, 90 to its left.
double rotate_drag_angle(double cx, double cy, double px, double py, bool handle_below = false);

// Resizes obj by dragging the corner handle of the object as it
// was at the press (start, with its drawn box start_box) to the display point
// (mx, my), keeping the opposite corner in place. Returns false when the
// pointer was ignored (an edge of the start outline shorter than a pixel).
bool resize_object_from_start(LayoutObject& obj, const LayoutObject& start, const DrawnBox& start_box,
                              Handle handle, int mx, int my);

// Sets the size fields of obj to those of start scaled by sx across and sy down,
// as a corner drag does, within each kind's limits: a text's font size by the
// larger factor (its line spacing by the vertical one, at least halved), a
// rectangle's and a barcode's sides each by its own, a picture's and a QR
// code's by one factor so that they keep their shape. A text with a fixed box
// gets the box scaled; its font too with box_and_font (a group being scaled).
enum class TextBoxScaling { box_only, box_and_font };
void scale_object_size(LayoutObject& obj, const LayoutObject& start, double sx, double sy,
                       TextBoxScaling text_box = TextBoxScaling::box_only);

// Arrangement of one object relative to the display. The right, bottom and
// centring commands need the drawn box and do nothing (returning false) for an
// object that draws nothing.
void align_left(LayoutObject& obj);
void align_top(LayoutObject& obj);
bool align_right(LayoutObject& obj);
bool align_bottom(LayoutObject& obj);
bool center_horizontal(LayoutObject& obj);
bool center_vertical(LayoutObject& obj);
void nudge(LayoutObject& obj, int dx, int dy);

// A rotation entry's text: a finite real number, trimmed, rounded ties to even.
std::optional<int> parse_rotation_text(std::string_view text);
// A number entry's text: an optional sign and decimal digits, trimmed.
std::optional<int> parse_whole_number_text(std::string_view text);

}  // namespace lumeva
