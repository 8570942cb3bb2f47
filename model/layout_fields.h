// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/layout_file.h"
#include "model/object_store.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Fields of a series: {{Name}} in a text, a QR content or a barcode content
// stands for the value of the column Name in the current row of the data table.
// - A name holds letters of any script (with combining marks), digits, blanks,
//   "_" and "-"; it is case-sensitive and compared byte for byte. Blanks just
//   inside the braces are not part of it: {{ Preis }} is the field Preis, while
//   {{Artikel Nr}} keeps its inner blank.
// - Braces around anything else ({{}}, {{a.b}}, a lone {{) are no field and stay
//   as typed.
// - {{{{ is a literal {{ once filled, so {{{{Name}} fills as the text {{Name}}.
// Outside a series nothing is filled: the fields draw as typed.

// Filled texts longer than this are refused (a few huge cells in many fields
// would otherwise take all memory).
inline constexpr std::size_t MAX_FILLED_TEXT_BYTES = 4u * 1024 * 1024;

// The field names in a text, first use first, each once.
std::vector<std::string> text_fields(std::string_view text);

// Walks the text in order: piece gets each stretch as typed, with field true for
// a whole field "{{Name}}" and false for the text between fields.
void split_text_fields(std::string_view text, const std::function<void(std::string_view piece, bool field)>& piece);

// The length of the end of text that may still grow into a field while it is
// typed: "{", "{{", "{{Na", "{{Na}" (0 when the end cannot). A whole field
// ends in "}}" and is not unfinished.
std::size_t unfinished_field_length(std::string_view text);

// The text with every field replaced by value(name) and {{{{ by {{. value
// returns nullptr for a name without a column; the text is then refused with the
// message naming the field, or, when missing is given, the field stays as typed
// and its name is added to missing (once). LumevaError too when the result would
// exceed MAX_FILLED_TEXT_BYTES.
std::string fill_text_fields(std::string_view text, const std::function<const std::string*(std::string_view)>& value,
                             std::vector<std::string>* missing = nullptr);

// The member of a record that may hold fields: the text of a "text" record, the
// content of a "qr" or "barcode" record; nullptr for the other kinds.
const std::optional<std::string>* field_member(const LayoutObject& obj);
std::optional<std::string>* field_member(LayoutObject& obj);

// The field names the layout uses, in the order of its records (file order,
// back to front), first use first, each once.
std::vector<std::string> layout_fields(const ObjectStore& store);

// Raises LumevaError naming the first field (in the order of layout_fields)
// whose column the table lacks.
void check_layout_fields(const ObjectStore& store, const DataTable& table);

// A copy of the store with the fields filled from row (0-based index into
// table.rows). Ids, order, selection and every other member stay as they are;
// when measure is given, a "text" record whose text changed gets the measured
// size as its width and height (as saving would store it). Raises LumevaError
// for a row outside the table, a field without a column, or a filled text that
// is too long; the messages name the row as users count it (from 1).
ObjectStore fill_layout_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                               const BaseSizeMeasurer& measure = {});

// The same for showing a row: what has a column is filled, a field without one
// stays as typed ("{{Code}}") and its name is added to missing (once, in the
// order of layout_fields). The other faults raise as above.
ObjectStore fill_available_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                                  std::vector<std::string>& missing, const BaseSizeMeasurer& measure = {});

}  // namespace lumeva
