// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit/document.h"
#include "model/layout_object.h"
#include "render/rendered.h"
#include "render/selection_geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The editor's actions over the document. Each takes its values as arguments and
// runs as one command: one undo step under the name the history shows ("Verschieben",
// "Schriftgröße ändern"), in the language of the messages. Each returns whether it
// changed the layout. An id that names no record, or a record of a kind the action
// does not apply to, changes nothing.
//
// Motion of one gesture merges: the commands marked "drag" join the step of the
// command before them while it had the same name and drag mark, until
// Document::end_merge() (the press and the release of a drag, the end of the
// typing into an entry).
namespace lumeva {

// The value types of the fields, as the record holds them.
using ColourValue = decltype(LayoutObject::background)::value_type;
using TextColourValue = decltype(LayoutObject::text_color)::value_type;
using AlignValue = decltype(LayoutObject::align)::value_type;
using FontFamilyValue = decltype(LayoutObject::font_family)::value_type;
using DitherValue = decltype(LayoutObject::dither)::value_type;
using BarcodeTypeValue = decltype(LayoutObject::barcode_type)::value_type;

// Whether the command is one motion of a gesture that merges into one step.
enum class Gesture { single, drag };

// --- objects ---------------------------------------------------------------------
// Puts the record in front of all others and selects it; its id is made unique.
// Returns the id it got. Step: "Text einfügen", "Bild einfügen", … by its kind.
std::string add_object(Document& doc, LayoutObject obj);
// Removes the record; the front-most remaining one is selected. "Löschen".
bool delete_object(Document& doc, const std::string& id);
// Removes the records; the same as one step. "Löschen", or "Ausschneiden" for a cut.
bool delete_objects(Document& doc, const std::vector<std::string>& ids);
bool cut_objects(Document& doc, const std::vector<std::string>& ids);
// Puts the records in front of all others, in their order (the last one
// front-most), each with a fresh id when its own is taken, and selects them all,
// the front-most the primary. Records that would land exactly where one of their kind stands
// (a paste of a copy onto its source) move 10 pixels right and down, together,
// as often as needed. "Einfügen". Returns their ids.
std::vector<std::string> paste_objects(Document& doc, std::vector<LayoutObject> objects);
// A copy 8 pixels right and down, directly in front of the source, selected.
// Returns the copy's id. "Duplizieren".
std::optional<std::string> duplicate_object(Document& doc, const std::string& id);
// Selects the record (none for an id that names none); no undo step.
void select_object(Document& doc, const std::optional<std::string>& id);

// --- place, size and turn ---------------------------------------------------------
// Puts the drawn box's top-left corner at (box_x, box_y). "Verschieben".
bool move_object_box(Document& doc, const std::string& id, int box_x, int box_y, Gesture gesture = Gesture::single);
// Moves by whole pixels. "Verschieben".
bool nudge_object(Document& doc, const std::string& id, int dx, int dy);
// Turns to the angle about the centre of its drawn box. "Drehen".
bool turn_object(Document& doc, const std::string& id, double rotation);
// Turns to the angle with its drawn box centred on (cx, cy), as a rotate drag
// does. "Drehen".
bool turn_object_about(Document& doc, const std::string& id, double rotation, double cx, double cy,
                       Gesture gesture = Gesture::drag);
// Resizes by dragging the corner of the object as it was at the press (start, drawn
// at start_box) to the display point (mx, my). "Größe ändern".
bool resize_object(Document& doc, const std::string& id, const LayoutObject& start, const DrawnBox& start_box,
                   Handle corner, int mx, int my, Gesture gesture = Gesture::drag);

// Where an object is put on the display: its drawn box against the display's edges
// or centred on it. "Ausrichten".
enum class Placement { left, right, top, bottom, centre_horizontal, centre_vertical };
bool place_object(Document& doc, const std::string& id, Placement placement);

// A change of the drawing order. "Ganz nach vorne", "Nach vorne", "Nach hinten",
// "Ganz nach hinten".
enum class Restack { to_front, forward, backward, to_back };
// The undo step's name of a layer order command ("Ganz nach vorne", …).
std::string restack_step_name(Restack restack);
bool restack_object(Document& doc, const std::string& id, Restack restack);

// --- texts -----------------------------------------------------------------------
// The typing into one text box merges (Gesture::drag) into one step. "Text ändern".
bool set_text(Document& doc, const std::string& id, std::string text, Gesture gesture = Gesture::single);
bool set_font_size(Document& doc, const std::string& id, int size);        // "Schriftgröße ändern"
bool set_line_spacing(Document& doc, const std::string& id, int spacing);  // "Zeilenabstand ändern"
bool set_font_family(Document& doc, const std::string& id, FontFamilyValue family);  // "Schriftart ändern"
enum class TextStyle { bold, italic, underline, strike };
bool set_text_style(Document& doc, const std::string& id, TextStyle style, bool on);  // "Fett", "Kursiv", …
bool set_text_align(Document& doc, const std::string& id, AlignValue align);          // "Textausrichtung ändern"
bool set_text_colour(Document& doc, const std::string& id, TextColourValue colour);   // "Textfarbe ändern"
// A fixed box, switched on at the size the text is drawn now (so nothing moves),
// or off, when the text grows with its lines again; its fit and vertical
// alignment stay for the next time. "Feste Box ein/aus".
bool set_text_box(Document& doc, const std::string& id, bool on);
// The size of the fixed box, each side at least 1; a text without one gets it.
// "Boxgröße ändern".
bool set_text_box_size(Document& doc, const std::string& id, int width, int height);
bool set_text_fit(Document& doc, const std::string& id, TextFit fit);           // "Einpassen ändern"
bool set_text_valign(Document& doc, const std::string& id, TextValign valign);  // "Vertikal ausrichten"

// --- every kind but the rectangle ------------------------------------------------------
bool set_background(Document& doc, const std::string& id, ColourValue colour);  // "Hintergrund ändern"
// Pictures, QR codes and barcodes. "Invertieren".
bool set_invert(Document& doc, const std::string& id, bool on);

// --- rectangles ---------------------------------------------------------------------
bool set_fill(Document& doc, const std::string& id, ColourValue colour);    // "Füllung ändern"
bool set_stroke(Document& doc, const std::string& id, ColourValue colour);  // "Rahmenfarbe ändern"
bool set_stroke_width(Document& doc, const std::string& id, int width);     // "Rahmenbreite ändern"

// --- pictures -----------------------------------------------------------------------
// "Horizontal spiegeln", "Vertikal spiegeln".
bool set_flip(Document& doc, const std::string& id, bool horizontal, bool on);
// The shading; a threshold left at the old mode's default takes the new mode's.
// "Rasterung ändern".
bool set_dither(Document& doc, const std::string& id, DitherValue dither);
// Held within the threshold's range; the mode's default is stored as absent.
// One slider drag (Gesture::drag) is one step. "Schwelle ändern".
bool set_threshold(Document& doc, const std::string& id, int threshold, Gesture gesture = Gesture::single);

// --- QR codes and barcodes ------------------------------------------------------------
// Exactly as given. The typing into the entry merges. "Inhalt ändern".
bool set_content(Document& doc, const std::string& id, std::string content, Gesture gesture = Gesture::single);
// The type and the content it then holds, together. "Barcode-Typ ändern".
bool set_barcode_type(Document& doc, const std::string& id, BarcodeTypeValue type, std::string content);
// What the camera read: the content, and the type when the reading names one the
// object should take. "Code einlesen".
bool set_scanned_code(Document& doc, const std::string& id, std::string content,
                      std::optional<BarcodeTypeValue> type = std::nullopt);
bool set_show_text(Document& doc, const std::string& id, bool on);       // "Klartext ein/aus"
bool set_code_text_size(Document& doc, const std::string& id, int size);  // "Textgröße ändern"

}  // namespace lumeva
