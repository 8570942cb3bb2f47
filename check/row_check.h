// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/layout_fields.h"
#include "model/object_store.h"
#include "render/layer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumeva {

// One fault of a row of a series, as the check before writing finds it.
struct RowFinding {
    std::size_t row = 0;    // 0-based row of the table
    std::string object_id;  // the record it is about
    std::string message;    // German, without the row
    // The record cannot be drawn (a picture that does not decode, a code the
    // encoder refuses): written anyway, the tag lacks it.
    bool not_drawn = false;
};

struct RowCheckOptions {
    FieldOptions fields;
    // Read the codes back from the picture (the slow part); without it the
    // other faults are still found.
    bool read_codes = true;
};

// The row as the check found it.
struct RowCheck {
    std::vector<RowFinding> findings;
    ObjectStore filled;  // the layout filled with the row, faulty values written as they are
    RgbImage picture;    // its tag picture, without the objects that cannot be drawn
};

// Fills the row into the layout, composes it and finds, in this order:
// - values that do not suit their field: a number format fed no number, a
//   scientific number in a code ("4,00699E+12"), a date format on a column;
// - QR codes and barcodes without content ("Barcode 1 hat keinen Inhalt: die
//   Spalte „EAN“ ist leer");
// - objects that cannot be drawn ("Bild 2 kann nicht gelesen werden: …");
// - codes that do not read back, wrong EAN check digits (with read_codes);
// - texts that run off the tag ("„Bio-Vollkornbrot …“ ragt 38 px über den Rand")
//   or do not fit their fixed box ("„Bio-Vollkornbrot …“ ragt 12 px über seine Box").
// A field without a column stays as typed and is no finding of the row: the
// caller tells fields_without_column once for the table. Raises LumevaError
// for a row outside the table, a filled text that is too long, or a layout that
// cannot be composed at all. Like compose_scene, it may run in several threads
// at once.
RowCheck check_row(const ObjectStore& layout, const DataTable& table, std::size_t row,
                   const RowCheckOptions& options = {});

// "Zeile 7: …": the finding's line as users count rows (from 1), without a line break.
std::string row_finding_line(const RowFinding& finding);

// The lines of every finding, each ending in a line break.
std::string row_finding_lines(const std::vector<RowFinding>& findings);

// Whether any finding is of an object that cannot be drawn.
bool has_undrawn_object(const std::vector<RowFinding>& findings);

// How many pixels a drawn box reaches past the tag's edge at its farthest
// side; 0 when it lies on the tag.
int pixels_past_tag_edge(int x1, int y1, int x2, int y2);

}  // namespace lumeva
