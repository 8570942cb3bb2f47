// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_fields.h"

#include "model/errors.h"
#include "model/field_format.h"
#include "model/translate.h"
#include "model/unicode_digits.h"
#include "model/unicode_letters.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lumeva {

namespace {

// A name ends at the first character outside this set, such as a brace, a colon, a tab or a line
// break, so a field can't run over two lines.
bool _is_name_char(char32_t c)
{
    return c == ' ' || c == '_' || c == '-' || is_unicode_letter(c) || is_unicode_digit(c);
}

// The field whose name starts at text[pos] (just after "{{"): its name without
// the blanks around it and the position after its "}}"; an empty name when there
// is no field there.
struct _Field {
    // Both views point into the scanned text and are valid only as long as it is.
    std::string_view name;
    std::string_view format;  // after the colon, as typed; empty without one
    std::size_t end = 0;
};

// Formats are short: a colon further than this from its "}}" makes no field.
constexpr std::size_t MAX_FORMAT_TEXT = 40;

std::string_view _trim_blanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// In "{{Preis:0,00}}" with pos 2, the name runs to the colon at 7 and the "}}" is found at 12.
// That gives the name "Preis", the format "0,00" and the end 14, provided parse_field_format
// accepts the format.
_Field _field_at(std::string_view text, std::size_t pos)
{
    std::size_t i = pos;
    while (i < text.size()) {
        std::size_t next = i;
        // The decoder moves next, not i, so i still stands at the start of the character that
        // ended the name.
        if (!_is_name_char(next_code_point(text, next))) break;
        i = next;
    }
    std::string_view format;
    if (i < text.size() && text[i] == ':') {
        const std::size_t close = text.find("}}", i + 1);
        if (close == std::string_view::npos || close - i - 1 > MAX_FORMAT_TEXT) return {};
        format = text.substr(i + 1, close - i - 1);
        // A format that can't be parsed makes the whole thing no field: it is drawn as typed and
        // raises no error.
        if (!parse_field_format(format)) return {};
        const std::string_view name = _trim_blanks(text.substr(pos, i - pos));
        // A name of blanks only comes out empty, which callers take as "no field"; the format is
        // emptied with it.
        return {name, name.empty() ? std::string_view() : format, close + 2};
    }
    // At the end of the text substr gives an empty view, so an unclosed field ends here too.
    if (text.substr(i, 2) != "}}") return {};
    return {_trim_blanks(text.substr(pos, i - pos)), {}, i + 2};
}

// Walks the text: on_literal gets the pieces drawn as they are, on_field each
// field's name, its format text (empty without one) and the whole field "{{…}}"
// as typed, in order.
template <class Literal, class Field>
void _scan(std::string_view text, Literal&& on_literal, Field&& on_field)
{
    std::size_t done = 0;  // text[done, i) is literal and not yet reported
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find("{{", i);
        if (open == std::string_view::npos) break;
        // Four braces are the escape for a literal "{{". The true flag asks the caller to add
        // those braces: "a{{{{b" is reported as "a" with true, then "b" with false, and is filled
        // as "a{{b".
        if (text.substr(open, 4) == "{{{{") {
            on_literal(text.substr(done, open - done), true);
            i = done = open + 4;
            continue;
        }
        const _Field f = _field_at(text, open + 2);
        if (f.name.empty()) {
            // Moves on by one brace only, because a field may start at the next one: in "{{{x}}"
            // the first try fails at the third brace, the second finds the field x, and the first
            // brace stays literal. done does not move, so nothing skipped is lost.
            i = open + 1;
            continue;
        }
        on_literal(text.substr(done, open - done), false);
        on_field(f.name, f.format, text.substr(open, f.end - open));
        i = done = f.end;
    }
    // Also runs when nothing is left, so on_literal has to accept empty pieces.
    on_literal(text.substr(done), false);
}

std::string _row_text(std::size_t row)
{
    // Rows count from 0 in the code and from 1 in messages.
    return std::to_string(row + 1);
}

}  // namespace

std::string missing_column_message(std::string_view name, const DataTable& table)
{
    std::string columns;
    constexpr std::size_t LISTED = 12;
    for (std::size_t i = 0; i < table.columns.size() && i < LISTED; ++i) {
        if (i > 0) columns += ", ";
        columns += table.columns[i];
    }
    // With 13 columns, the first 12 are named and the ellipsis shows that the list goes on.
    if (table.columns.size() > LISTED) columns += ", …";
    return fill_text(tr_text("LayoutFields", "Das Feld {{%1}} hat keine Spalte in der Tabelle (Spalten: %2)"),
                     {name, columns});
}

namespace {

[[noreturn]] void _missing_column(std::string_view name, const DataTable& table)
{
    throw LumevaError(missing_column_message(name, table));
}

}  // namespace

std::vector<std::string> text_fields(std::string_view text)
{
    std::vector<std::string> names;
    _scan(
        text, [](std::string_view, bool) {},
        [&](std::string_view name, std::string_view, std::string_view) {
            // Each name is listed once, in the order of first use. It is copied into a string, so
            // the result does not depend on text.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        });
    return names;
}

void split_text_fields(std::string_view text, const std::function<void(std::string_view piece, bool field)>& piece)
{
    std::size_t done = 0;  // text[0, done) is reported
    // The literal pieces are ignored because they leave out the escaped braces. The gaps between
    // fields are cut from text itself instead, so that the reported pieces joined together give
    // text back byte for byte.
    _scan(
        text, [](std::string_view, bool) {},
        [&](std::string_view, std::string_view, std::string_view whole) {
            // whole is a view into text, so the distance between the two pointers is the field's
            // offset.
            const std::size_t open = static_cast<std::size_t>(whole.data() - text.data());
            if (open > done) piece(text.substr(done, open - done), false);
            piece(whole, true);
            done = open + whole.size();
        });
    if (done < text.size()) piece(text.substr(done), false);
}

// Gives the length in bytes of the tail that could still grow into a field as typing goes on, or
// 0. For "Hallo {{Na" the braces open at 6 of 10 bytes, so the result is 4.
std::size_t unfinished_field_length(std::string_view text)
{
    if (text.empty()) return 0;
    if (text.back() == '{') {
        // "{" or "{{" at the end; a third brace no longer starts a field.
        const std::size_t other = text.find_last_not_of('{');
        // The number of braces at the end: "a{{" gives 2, while "a{{{" has a run of 3 and gives 0.
        const std::size_t run = other == std::string_view::npos ? text.size() : text.size() - other - 1;
        return run <= 2 ? run : 0;
    }
    const std::size_t open = text.rfind("{{");
    if (open == std::string_view::npos || (open > 0 && text[open - 1] == '{')) return 0;
    // Not empty, since the last character of text is no opening brace; name.back() below relies on
    // that.
    std::string_view name = text.substr(open + 2);
    // One closing brace may be typed already, as in "{{Name}". A complete "{{Name}}" still holds a
    // brace after this step and is turned down by the name check below.
    if (name.back() == '}') {
        name.remove_suffix(1);
        if (name.empty()) return 0;
    }
    // A format being typed after the colon: "{{Preis:0,", "{{heute:TT."
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view format = name.substr(colon + 1);
        if (format.size() > MAX_FORMAT_TEXT) return 0;
        for (std::size_t i = 0; i < format.size();) {
            const char32_t c = next_code_point(format, i);
            // A half-typed format need not parse yet, so only its characters are checked: the euro
            // sign and those in the list. The test for c < 0x80 comes first so that the cast to
            // char can't turn another character into a listed one.
            if (!(c == 0x20AC || (c < 0x80 && std::string_view("0,.TMJtmj-/ ").find(char(c)) != std::string_view::npos)))
                return 0;
        }
        name = name.substr(0, colon);
    }
    for (std::size_t i = 0; i < name.size();) {
        if (!_is_name_char(next_code_point(name, i))) return 0;
    }
    return text.size() - open;
}

namespace {

// Values in messages are shortened to this many characters.
constexpr std::size_t MESSAGE_VALUE_CHARS = 40;

// Counts code points, not bytes, so the cut can't split a character. A value of exactly 40
// characters is shown whole; one of 41 gets its first 40 and an ellipsis.
std::string _shown_value(std::string_view value)
{
    std::string shown;
    std::size_t pos = 0;
    std::size_t chars = 0;
    while (pos < value.size() && chars < MESSAGE_VALUE_CHARS) {
        const std::size_t here = pos;
        const char32_t c = next_code_point(value, pos);
        // A line break of a cell would break the message's line.
        if (c == '\n' || c == '\r')
            shown += ' ';
        else
            shown.append(value, here, pos - here);
        ++chars;
    }
    if (pos < value.size()) shown += "…";
    return shown;
}

std::string _scientific_message(std::string_view name, std::string_view value)
{
    return fill_text(tr_text("LayoutFields",
                             "„%1“ in der Spalte „%2“ hat die Tabellenkalkulation als Zahl in wissenschaftlicher "
                             "Schreibweise gespeichert: Die Ziffern der Nummer fehlen. Die Spalte vor dem Speichern "
                             "als CSV als Text formatieren (Zellen formatieren → Text) und die Nummern neu eingeben."),
                     {_shown_value(value), name});
}

// What fills a text's fields: the row's values, the built-in fields and how
// faults are handled.
struct _Filler {
    // value and options are references, so a filler must not outlive the objects it was made from.
    const std::function<const std::string*(std::string_view)>& value;
    const FieldOptions& options;
    bool code = false;                           // the text is a code's content
    std::vector<std::string>* missing = nullptr;  // collects fields without a column instead of raising
    std::vector<std::string>* faults = nullptr;   // collects faulty values instead of raising

    // Returns only when faults are collected, and then each call site has to go on with a usable
    // text. A message that is already in the list is not added again.
    void fault(std::string message)
    {
        if (!faults) throw LumevaError(message);
        if (std::find(faults->begin(), faults->end(), message) == faults->end()) faults->push_back(std::move(message));
    }

    // The text of the field; nullopt for a field without a value (it stays as typed).
    std::optional<std::string> fill(std::string_view name, std::string_view format_text)
    {
        // The table is asked first, so a column with the name of the built-in date field takes
        // precedence over the date.
        const std::string* cell = value(name);
        // _scan reports only formats that parse, so an empty optional here means that the field
        // was typed without one.
        const std::optional<FieldFormat> format =
            format_text.empty() ? std::nullopt : parse_field_format(format_text);
        if (!cell && name == TODAY_FIELD) {
            const CalendarDate date = options.today ? *options.today : local_date_today();
            // A number format can't be applied to a date. When faults are collected, the date
            // appears in the default pattern.
            if (format && format->kind != FieldFormat::Kind::date) {
                fault(fill_text(tr_text("LayoutFields", "Das Format %1 passt nicht zum Datum {{%2}}"),
                                {_trim_blanks(format_text), name}));
                return format_field_date(date, DEFAULT_DATE_PATTERN);
            }
            return format_field_date(date, format ? std::string_view(format->pattern) : DEFAULT_DATE_PATTERN);
        }
        if (!cell) {
            if (!missing)
                throw LumevaError(fill_text(tr_text("LayoutFields", "Das Feld {{%1}} hat keine Spalte in der Tabelle"),
                                            {name}));
            if (std::find(missing->begin(), missing->end(), name) == missing->end()) missing->emplace_back(name);
            // No value makes _fill_text put the field back as it was typed.
            return std::nullopt;
        }
        // Only a code's content is checked here; a text without a format may show such a value.
        // When faults are collected and a format is given, the number check below may report the
        // same message, which fault() drops as a duplicate.
        if (code && is_scientific_number(*cell)) fault(_scientific_message(name, *cell));
        // Without a format the cell is used exactly as it stands, even when empty.
        if (!format) return *cell;
        if (format->kind == FieldFormat::Kind::date) {
            fault(fill_text(tr_text("LayoutFields", "Das Datumsformat %1 gilt nur für {{%2}}, nicht für die Spalte „%3“"),
                            {_trim_blanks(format_text), TODAY_FIELD, name}));
            // When faults are collected, a cell that its format doesn't fit is used unformatted,
            // here and at the end of the function.
            return *cell;
        }
        const std::optional<FieldNumber> number = read_field_number(*cell);
        if (number) return format_field_number(*number, *format);
        // These cases only choose the message. Blank and scientific values come first because the
        // last message would not tell the user what is wrong with them.
        if (is_blank(*cell))
            fault(fill_text(tr_text("LayoutFields", "Die Spalte „%1“ ist leer; das Format %2 braucht eine Zahl"),
                            {name, _trim_blanks(format_text)}));
        else if (is_scientific_number(*cell))
            fault(_scientific_message(name, *cell));
        else
            fault(fill_text(tr_text("LayoutFields", "„%1“ in der Spalte „%2“ ist keine Zahl (Format %3)"),
                            {_shown_value(*cell), name, _trim_blanks(format_text)}));
        return *cell;
    }
};

std::string _fill_text(std::string_view text, _Filler& filler)
{
    std::string out;
    const auto append = [&](std::string_view piece) {
        // Checked before the piece is added, so the result never grows past the limit, however
        // large a cell is.
        if (out.size() + piece.size() > MAX_FILLED_TEXT_BYTES)
            throw LumevaError(fill_text(tr_text("LayoutFields", "Der ausgefüllte Text ist zu lang (mehr als %1 MB)"),
                                        {std::to_string(MAX_FILLED_TEXT_BYTES / (1024 * 1024))}));
        out += piece;
    };
    _scan(
        text,
        [&](std::string_view literal, bool escaped_braces) {
            append(literal);
            if (escaped_braces) append("{{");
        },
        [&](std::string_view name, std::string_view format, std::string_view typed) {
            // The value goes straight into the output and is not scanned again, so a cell that
            // contains "{{" can't bring in another field.
            const std::optional<std::string> filled = filler.fill(name, format);
            append(filled ? *filled : typed);
        });
    return out;
}

}  // namespace

std::string fill_text_fields(std::string_view text, const std::function<const std::string*(std::string_view)>& value,
                             std::vector<std::string>* missing, const FieldOptions& options)
{
    // code and faults keep their defaults: scientific notation is not checked for unformatted
    // fields, and a faulty value raises.
    _Filler filler{value, options};
    filler.missing = missing;
    return _fill_text(text, filler);
}

// A null pointer means that this kind of object has no text with fields. A pointer to an empty
// optional means that it could have one but none is set, so callers check both.
const std::optional<std::string>* field_member(const LayoutObject& obj)
{
    switch (obj.type) {
    case ObjectKind::text: return &obj.text;
    case ObjectKind::qr:
    case ObjectKind::barcode: return &obj.content;
    case ObjectKind::image:
    case ObjectKind::rect: return nullptr;
    }
    return nullptr;
}

std::optional<std::string>* field_member(LayoutObject& obj)
{
    // The cast only takes back the const added on this line; obj itself is not const.
    return const_cast<std::optional<std::string>*>(field_member(std::as_const(obj)));
}

std::vector<std::string> layout_fields(const ObjectStore& store)
{
    std::vector<std::string> names;
    // text_fields removes repeats within one text; this set removes those between objects, and
    // names keeps the order of first use.
    std::unordered_set<std::string> seen;
    for (const LayoutObject& obj : store.objects()) {
        const auto* member = field_member(obj);
        if (!member || !*member) continue;
        for (std::string& name : text_fields(**member)) {
            if (seen.insert(name).second) names.push_back(std::move(name));
        }
    }
    return names;
}

std::vector<std::string> fields_without_column(const ObjectStore& store, const DataTable& table)
{
    std::vector<std::string> names;
    for (std::string& name : layout_fields(store)) {
        // The built-in date field needs no column and so is never missing.
        if (table.column_index(name) == std::string::npos && name != TODAY_FIELD) names.push_back(std::move(name));
    }
    return names;
}

void check_layout_fields(const ObjectStore& store, const DataTable& table)
{
    const std::vector<std::string> missing = fields_without_column(store, table);
    if (!missing.empty()) _missing_column(missing.front(), table);
}

namespace {

// Fills the row; missing collects the fields without a column when given,
// otherwise the first of them raises; faults, when given, collects the faulty
// values per record, otherwise the first raises.
ObjectStore _fill_row(const ObjectStore& store, const DataTable& table, std::size_t row,
                      const BaseSizeMeasurer& measure, std::vector<std::string>* missing, const FieldOptions& options,
                      std::vector<FieldFault>* faults = nullptr)
{
    // Must come before table.rows[row] below, which is not checked.
    if (row >= table.rows.size())
        throw LumevaError(fill_text(tr_text("LayoutFields", "Zeile %1 gibt es nicht: Die Tabelle hat %2 Zeilen"),
                                    {_row_text(row), std::to_string(table.rows.size())}));
    // Without a list for missing fields, all of them are checked before any filling, so the error
    // can name the table's columns, which the filler's own message can't.
    if (!missing) check_layout_fields(store, table);
    const std::vector<std::string>& values = table.rows[row];
    const std::function<const std::string*(std::string_view)> value =
        [&](std::string_view name) -> const std::string* {
        const std::size_t i = table.column_index(name);
        // column_index gives npos for an unknown name, which is not below any size. This one
        // comparison thus covers both an unknown column and a row with fewer cells than there are
        // columns.
        return i < values.size() ? &values[i] : nullptr;
    };

    // All changes go to this copy; the caller's store stays as it is even when a field raises.
    ObjectStore filled = store;
    for (const LayoutObject& original : store.objects()) {
        const auto* member = field_member(original);
        // A text without "{{" has neither fields nor escaped braces, so the copy is already right.
        if (!member || !*member || (*member)->find("{{") == std::string::npos) continue;
        // The object is found in the copy by the original's id, so the copy has to keep the ids.
        LayoutObject* obj = filled.get_object(original.id);
        std::optional<std::string>* target = field_member(*obj);
        std::vector<std::string> object_faults;
        _Filler filler{value, options};
        // Images and rectangles were skipped above, so whatever is not a text is a QR code or a
        // barcode.
        filler.code = !original.is(ObjectKind::text);
        filler.missing = missing;
        // Collected per object first, so that each message can be stored with the id of its
        // object.
        filler.faults = faults ? &object_faults : nullptr;
        try {
            *target = _fill_text(**member, filler);
        } catch (const LumevaError& e) {
            // Adds the row to the message: an error in row 2 starts with "Zeile 3: ".
            throw LumevaError(fill_text(tr_text("LayoutFields", "Zeile %1: %2"), {_row_text(row), e.what()}));
        }
        // The list stays empty when faults is null, so the pointer is not used in that case.
        for (std::string& message : object_faults) faults->push_back({original.id, std::move(message)});
        // Only a text whose content changed is measured again, and only if a measurer was given.
        // If it returns no size, the old one stays.
        if (measure && obj->is(ObjectKind::text) && *target != *member) {
            if (const auto size = measure(*obj)) {
                obj->width = size->width;
                obj->height = size->height;
            }
        }
    }
    return filled;
}

// In the order the layout uses them, as the other messages name fields.
void _order_missing(const ObjectStore& store, std::vector<std::string>& missing)
{
    std::vector<std::string> ordered;
    // layout_fields has no repeats and scans the same texts as the filling, so no missing name is
    // lost or doubled here.
    for (const std::string& name : layout_fields(store))
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) ordered.push_back(name);
    missing = std::move(ordered);
}

}  // namespace

ObjectStore fill_layout_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                               const BaseSizeMeasurer& measure, const FieldOptions& options)
{
    // The null pointer selects the strict mode: the first missing column or faulty value raises.
    return _fill_row(store, table, row, measure, nullptr, options);
}

ObjectStore fill_available_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                                  std::vector<std::string>& missing, const BaseSizeMeasurer& measure,
                                  const FieldOptions& options)
{
    missing.clear();
    // Missing columns are collected and their fields stay as typed, but a faulty value still
    // raises.
    ObjectStore filled = _fill_row(store, table, row, measure, &missing, options);
    _order_missing(store, missing);
    return filled;
}

ObjectStore fill_row_for_check(const ObjectStore& store, const DataTable& table, std::size_t row,
                               std::vector<std::string>& missing, std::vector<FieldFault>& faults,
                               const FieldOptions& options, const BaseSizeMeasurer& measure)
{
    missing.clear();
    faults.clear();
    // With both lists given, a row outside the table and a filled text over the size limit still
    // raise.
    ObjectStore filled = _fill_row(store, table, row, measure, &missing, options, &faults);
    _order_missing(store, missing);
    return filled;
}

DataTable number_table(std::uint64_t first, std::uint64_t last)
{
    DataTable table;
    table.columns = {std::string(NUMBER_FIELD)};
    // A reversed range gives a table with its column but no rows; the subtraction below would
    // otherwise wrap around.
    if (last < first) return table;
    table.rows.reserve(static_cast<std::size_t>(last - first + 1));
    // The loop ends on equality after the row is added. A condition n <= last would never become
    // false if last were the largest 64-bit value.
    for (std::uint64_t n = first;; ++n) {
        table.rows.push_back({std::to_string(n)});
        table.lines.push_back(table.rows.size() + 1);
        if (n == last) break;
    }
    return table;
}

}  // namespace lumeva
