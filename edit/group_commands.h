// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit/commands.h"

#include <optional>
#include <string>
#include <vector>

// The editor's actions over several objects at once (the selection). Each runs
// as one command, one undo step however many objects it touches, and returns
// whether it changed the layout. Ids that name no record are left out; an
// object that draws nothing (a blank text) moves with the others but takes no
// part in aligning, spacing or the group's box.
namespace lumeva {

// --- the selection (no undo steps) -------------------------------------------------
// Selects the ids (those that name records), the last one the primary.
void select_objects(Document& doc, const std::vector<std::string>& ids);
// Adds the object to the selection as its primary, or takes it out.
void toggle_object_selected(Document& doc, const std::string& id);
// Selects every object, the front-most the primary.
void select_all_objects(Document& doc);

// The box around the drawn boxes of the records, none when none of them draws.
std::optional<DrawnBox> group_box(const ObjectStore& store, const std::vector<std::string>& ids);

// --- place ---------------------------------------------------------------------------
// Puts each record at its place at the press (starts) moved by (dx, dy), as a drag
// of the group does. "Verschieben".
bool move_objects_from(Document& doc, const std::vector<LayoutObject>& starts, int dx, int dy,
                       Gesture gesture = Gesture::drag);
// Moves by whole pixels. "Verschieben".
bool nudge_objects(Document& doc, const std::vector<std::string>& ids, int dx, int dy);
// Moves them together so that their group box's top-left corner is at (x, y). "Verschieben".
bool move_group_to(Document& doc, const std::vector<std::string>& ids, int x, int y);
// Resizes the group by dragging the corner of its box as it was at the press (the
// records as they were then: starts) to the display point (mx, my); the opposite
// corner stays. Positions and sizes scale by one factor, the larger of the two
// the pointer asks for, so the group keeps its shape (a text's font size scales
// with it). "Größe ändern".
bool resize_objects(Document& doc, const std::vector<LayoutObject>& starts, Handle corner, int mx, int my,
                    Gesture gesture = Gesture::drag);

// Turns each about the centre of its own drawn box: to one angle, or by degrees
// from its own. "Drehen".
bool turn_objects(Document& doc, const std::vector<std::string>& ids, double rotation);
bool turn_objects_by(Document& doc, const std::vector<std::string>& ids, int degrees);

// One record alone is placed against the display (place_object); several are
// aligned to each other: to their group box's left or right edge, top or bottom
// edge, or centred on its middle. "Ausrichten".
bool align_objects(Document& doc, const std::vector<std::string>& ids, Placement placement);
// Spaces three or more evenly across or down: the outermost ones stay, those
// between are moved so that the gaps between neighbouring boxes are equal (to
// a pixel), taken in the order of their centres. "Verteilen".
enum class Axis { horizontal, vertical };
bool distribute_objects(Document& doc, const std::vector<std::string>& ids, Axis axis);

// --- objects -------------------------------------------------------------------------
// A copy of each 8 pixels right and down, directly in front of its source; the
// copies are selected. "Duplizieren". Returns the copies' ids.
std::vector<std::string> duplicate_objects(Document& doc, const std::vector<std::string>& ids);
// The drawing order of several at once, their order among themselves kept: all
// to the front or back, or each one step past its next unselected neighbour
// ("Ganz nach vorne", "Nach vorne", "Nach hinten", "Ganz nach hinten").
bool restack_objects(Document& doc, const std::vector<std::string>& ids, Restack restack);

// --- shared properties -------------------------------------------------------------------
// Every record of a kind that has the field; the others stay as they are.
bool set_objects_background(Document& doc, const std::vector<std::string>& ids, ColourValue colour);  // "Hintergrund ändern"
bool set_objects_invert(Document& doc, const std::vector<std::string>& ids, bool on);  // "Invertieren"
// Whether the kind has a background, an inversion.
bool has_background(ObjectKind kind);
bool has_invert(ObjectKind kind);

}  // namespace lumeva
