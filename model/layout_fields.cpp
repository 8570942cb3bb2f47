// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_fields.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_digits.h"
#include "model/unicode_letters.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lumeva {

namespace {

bool _is_name_char(char32_t c)
{
    return c == ' ' || c == '_' || c == '-' || is_unicode_letter(c) || is_unicode_digit(c);
}

// The field whose name starts at text[pos] (just after "{{"): its name without
// the blanks around it and the position after its "}}"; an empty name when there
// is no field there.
struct _Field {
    std::string_view name;
    std::size_t end = 0;
};

_Field _field_at(std::string_view text, std::size_t pos)
{
    std::size_t i = pos;
    while (i < text.size()) {
        std::size_t next = i;
        if (!_is_name_char(next_code_point(text, next))) break;
        i = next;
    }
    if (text.substr(i, 2) != "}}") return {};
    std::string_view name = text.substr(pos, i - pos);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return {name, i + 2};
}

// Walks the text: on_literal gets the pieces drawn as they are, on_field each
// field's name and the whole field "{{…}}" as typed, in order.
template <class Literal, class Field>
void _scan(std::string_view text, Literal&& on_literal, Field&& on_field)
{
    std::size_t done = 0;  // text[done, i) is literal and not yet reported
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find("{{", i);
        if (open == std::string_view::npos) break;
        if (text.substr(open, 4) == "{{{{") {
            on_literal(text.substr(done, open - done), true);
            i = done = open + 4;
            continue;
        }
        const _Field f = _field_at(text, open + 2);
        if (f.name.empty()) {
            i = open + 1;
            continue;
        }
        on_literal(text.substr(done, open - done), false);
        on_field(f.name, text.substr(open, f.end - open));
        i = done = f.end;
    }
    on_literal(text.substr(done), false);
}

std::string _row_text(std::size_t row)
{
    return std::to_string(row + 1);
}

[[noreturn]] void _missing_column(std::string_view name, const DataTable& table)
{
    std::string columns;
    constexpr std::size_t LISTED = 12;
    for (std::size_t i = 0; i < table.columns.size() && i < LISTED; ++i) {
        if (i > 0) columns += ", ";
        columns += table.columns[i];
    }
    if (table.columns.size() > LISTED) columns += ", …";
    throw LumevaError(fill_text(tr_text("LayoutFields", "Das Feld {{%1}} hat keine Spalte in der Tabelle "
                                                         "(Spalten: %2)"),
                                {name, columns}));
}

}  // namespace

std::vector<std::string> text_fields(std::string_view text)
{
    std::vector<std::string> names;
    _scan(
        text, [](std::string_view, bool) {},
        [&](std::string_view name, std::string_view) {
            if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        });
    return names;
}

void split_text_fields(std::string_view text, const std::function<void(std::string_view piece, bool field)>& piece)
{
    std::size_t done = 0;  // text[0, done) is reported
    _scan(
        text, [](std::string_view, bool) {},
        [&](std::string_view, std::string_view whole) {
            const std::size_t open = static_cast<std::size_t>(whole.data() - text.data());
            if (open > done) piece(text.substr(done, open - done), false);
            piece(whole, true);
            done = open + whole.size();
        });
    if (done < text.size()) piece(text.substr(done), false);
}

std::size_t unfinished_field_length(std::string_view text)
{
    if (text.empty()) return 0;
    if (text.back() == '{') {
        // "{" or "{{" at the end; a third brace no longer starts a field.
        const std::size_t other = text.find_last_not_of('{');
        const std::size_t run = other == std::string_view::npos ? text.size() : text.size() - other - 1;
        return run <= 2 ? run : 0;
    }
    const std::size_t open = text.rfind("{{");
    if (open == std::string_view::npos || (open > 0 && text[open - 1] == '{')) return 0;
    std::string_view name = text.substr(open + 2);
    if (name.back() == '}') {
        name.remove_suffix(1);
        if (name.empty()) return 0;
    }
    for (std::size_t i = 0; i < name.size();) {
        if (!_is_name_char(next_code_point(name, i))) return 0;
    }
    return text.size() - open;
}

std::string fill_text_fields(std::string_view text, const std::function<const std::string*(std::string_view)>& value,
                             std::vector<std::string>* missing)
{
    std::string out;
    const auto append = [&](std::string_view piece) {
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
        [&](std::string_view name, std::string_view typed) {
            const std::string* v = value(name);
            if (v) {
                append(*v);
                return;
            }
            if (!missing)
                throw LumevaError(fill_text(tr_text("LayoutFields", "Das Feld {{%1}} hat keine Spalte in der Tabelle"),
                                            {name}));
            if (std::find(missing->begin(), missing->end(), name) == missing->end()) missing->emplace_back(name);
            append(typed);
        });
    return out;
}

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
    return const_cast<std::optional<std::string>*>(field_member(std::as_const(obj)));
}

std::vector<std::string> layout_fields(const ObjectStore& store)
{
    std::vector<std::string> names;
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

void check_layout_fields(const ObjectStore& store, const DataTable& table)
{
    for (const std::string& name : layout_fields(store)) {
        if (table.column_index(name) == std::string::npos) _missing_column(name, table);
    }
}

namespace {

// Fills the row; missing collects the fields without a column when given,
// otherwise the first of them raises.
ObjectStore _fill_row(const ObjectStore& store, const DataTable& table, std::size_t row,
                      const BaseSizeMeasurer& measure, std::vector<std::string>* missing)
{
    if (row >= table.rows.size())
        throw LumevaError(fill_text(tr_text("LayoutFields", "Zeile %1 gibt es nicht: Die Tabelle hat %2 Zeilen"),
                                    {_row_text(row), std::to_string(table.rows.size())}));
    if (!missing) check_layout_fields(store, table);
    const std::vector<std::string>& values = table.rows[row];
    const auto value = [&](std::string_view name) -> const std::string* {
        const std::size_t i = table.column_index(name);
        return i < values.size() ? &values[i] : nullptr;
    };

    ObjectStore filled = store;
    for (const LayoutObject& original : store.objects()) {
        const auto* member = field_member(original);
        if (!member || !*member || (*member)->find("{{") == std::string::npos) continue;
        LayoutObject* obj = filled.get_object(original.id);
        std::optional<std::string>* target = field_member(*obj);
        try {
            *target = fill_text_fields(**member, value, missing);
        } catch (const LumevaError& e) {
            throw LumevaError(fill_text(tr_text("LayoutFields", "Zeile %1: %2"), {_row_text(row), e.what()}));
        }
        if (measure && obj->is(ObjectKind::text) && *target != *member) {
            if (const auto size = measure(*obj)) {
                obj->width = size->width;
                obj->height = size->height;
            }
        }
    }
    return filled;
}

}  // namespace

ObjectStore fill_layout_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                               const BaseSizeMeasurer& measure)
{
    return _fill_row(store, table, row, measure, nullptr);
}

ObjectStore fill_available_fields(const ObjectStore& store, const DataTable& table, std::size_t row,
                                  std::vector<std::string>& missing, const BaseSizeMeasurer& measure)
{
    missing.clear();
    ObjectStore filled = _fill_row(store, table, row, measure, &missing);
    // In the order the layout uses them, as the other messages name fields.
    std::vector<std::string> ordered;
    for (const std::string& name : layout_fields(store))
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) ordered.push_back(name);
    missing = std::move(ordered);
    return filled;
}

}  // namespace lumeva
