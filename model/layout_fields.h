// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/field_format.h"
#include "model/layout_file.h"
#include "model/object_store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
// - {{Name:FORMAT}} writes the value in a format (model/field_format.h):
//   {{Preis:0,00}}, {{Nr:0000}}, {{Preis:€}}, {{heute:TT.MM.JJJJ}}. A colon
//   followed by anything that is no format makes no field: it stays as typed.
//   A value that does not suit its format is a fault of the row.
// - {{heute}} is the date of writing (TT.MM.JJJJ without a format), unless the
//   table has a column "heute", which then fills it as any column.
// - A number series (number_table) has the single column "n".
// - A value in scientific notation ("4,00699E+12") in a QR or barcode content is
//   a fault of the row: the spreadsheet lost the code's digits.
// Outside a series nothing is filled: the fields draw as typed.

// The built-in field of the date of writing, and the column of a number series.
inline constexpr std::string_view TODAY_FIELD = "heute";
inline constexpr std::string_view NUMBER_FIELD = "n";

// What fills the fields besides the table.
struct FieldOptions {
    // The date {{heute}} gives; the machine's local date when absent.
    std::optional<CalendarDate> today;
};

// A value of a row that does not suit its field, found while filling.
struct FieldFault {
    std::string object_id;  // the record whose text or content holds the field
    std::string message;    // German, without the row: "„abc“ in der Spalte „Preis“ ist keine Zahl (Format 0,00)"
};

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
// and its name is added to missing (once). LumevaError too for a value that does
// not suit its format, and when the result would exceed MAX_FILLED_TEXT_BYTES.
std::string fill_text_fields(std::string_view text, const std::function<const std::string*(std::string_view)>& value,
                             std::vector<std::string>* missing = nullptr, const FieldOptions& options = {});

// The member of a record that may hold fields: the text of a "text" record, the
// content of a "qr" or "barcode" record; nullptr for the other kinds.
const std::optional<std::string>* field_member(const LayoutObject& obj);
std::optional<std::string>* field_member(LayoutObject& obj);

// The field names the layout uses, in the order of its records (file order,
// back to front), first use first, each once.
std::vector<std::string> layout_fields(const ObjectStore& store);

// The fields of the layout (in the order of layout_fields) whose column the
// table lacks; {{heute}} needs none.
std::vector<std::string> fields_without_column(const ObjectStore& store, const DataTable& table);

// "Das Feld {{Name}} hat keine Spalte in der Tabelle (Spalten: …)".
std::string missing_column_message(std::string_view name, const DataTable& table);

// Raises LumevaError naming the first of them.
void check_layout_fields(const ObjectStore& store, const DataTable& table);

// A copy of the store with the fields filled from row (0-based index into
// table.rows). Ids, order, selection and every other member stay as they are;
// when measure is given, a "text" record whose text changed gets the measured
// size as its width and height (as saving would store it). Raises LumevaError
// for a row outside the table, a field without a column, a value that does not
// suit its field (FieldFault) or a filled text that is too long; the messages
// name the row as users count it (from 1).
ObjectStore fill_layout_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                               const BaseSizeMeasurer& measure = {}, const FieldOptions& options = {});

// The same for showing a row: what has a column is filled, a field without one
// stays as typed ("{{Code}}") and its name is added to missing (once, in the
// order of layout_fields). The other faults raise as above.
ObjectStore fill_available_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                                  std::vector<std::string>& missing, const BaseSizeMeasurer& measure = {},
                                  const FieldOptions& options = {});

// The same for checking a row: every value that does not suit its field is
// added to faults (in record order) and written as it is, instead of raising.
ObjectStore fill_row_for_check(const ObjectStore& store, const DataTable& table, std::size_t row,
                               std::vector<std::string>& missing, std::vector<FieldFault>& faults,
                               const FieldOptions& options = {}, const BaseSizeMeasurer& measure = {});

// The table of a number series: the column "n" and one row per number from
// first to last (none when last < first).
DataTable number_table(std::uint64_t first, std::uint64_t last);

}  // namespace lumeva
