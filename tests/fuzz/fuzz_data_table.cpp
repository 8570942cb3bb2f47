// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a data table and fills a small layout from every row;
// the same bytes also serve as a text with fields. Only LumevaError may come out,
// and a table that parses keeps its shape: every row as wide as the header, one
// start line per row, the lines rising.
#include "model/data_table.h"
#include "model/errors.h"
#include "model/layout_fields.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

lumeva::ObjectStore _layout(const std::string& column)
{
    lumeva::ObjectStore store;
    lumeva::LayoutObject text;
    text.type = lumeva::ObjectKind::text;
    text.text = "{{{{ {{" + column + "}} }}";
    lumeva::LayoutObject qr;
    qr.type = lumeva::ObjectKind::qr;
    qr.content = "{{" + column + "}}{{" + column + "}}";
    store.add_all_front({text, qr});
    return store;
}

void _check_table(std::string_view bytes)
{
    const lumeva::DataTable table = lumeva::parse_data_table(bytes);
    if (table.columns.empty() || table.rows.empty() || table.rows.size() != table.lines.size()) __builtin_trap();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (table.rows[i].size() != table.columns.size()) __builtin_trap();
        if (i > 0 && table.lines[i] <= table.lines[i - 1]) __builtin_trap();
    }
    // Fields only of names a field can spell; the others are not looked up.
    const lumeva::ObjectStore store = _layout(table.columns.front());
    if (lumeva::layout_fields(store).empty()) return;
    for (std::size_t row = 0; row < table.rows.size() && row < 64; ++row) {
        const lumeva::ObjectStore filled = lumeva::fill_layout_fields(store, table, row);
        if (filled.object_order() != store.object_order()) __builtin_trap();
    }
}

void _check_text(std::string_view text)
{
    const std::string value = "Wert";
    const auto names = lumeva::text_fields(text);
    const std::string filled = lumeva::fill_text_fields(text, [&](std::string_view) { return &value; });
    // Without fields and escapes the text stays as it is.
    if (names.empty() && text.find("{{{{") == std::string_view::npos && filled != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        _check_table(bytes);
    } catch (const lumeva::LumevaError&) {
    }
    try {
        _check_text(bytes);
    } catch (const lumeva::LumevaError&) {
    }
    return 0;
}
