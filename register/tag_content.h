// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "register/tag_register.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumeva {

// SHA-256 in lower-case hex.
std::string sha256_hex(std::string_view bytes);

// Raises LumevaError when the column cannot key the rows of the table: the
// table lacks it, a row has no value in it, or a value stands in two rows (the
// check LayoutTable makes, for a window to tell before a run).
void check_key_column(const DataTable& table, const std::string& key_column);

// A layout and its table as one run sees them: the rows by key and what each
// row's picture is made of, to tell whether a tag shows it as it is now.
class LayoutTable {
public:
    // fields: the field names the layout uses (layout_fields). key_column empty:
    // the rows are keyed by their numbers ("1" for the first data row). Raises
    // LumevaError for a key column the table lacks, an empty key or a key that
    // stands in two rows.
    LayoutTable(const std::string& layout_path, std::string_view layout_bytes, const std::vector<std::string>& fields,
                const DataTable& table, const std::string& key_column);

    const std::string& name() const { return name_; }  // the file name: the scope of the keys
    const std::string& path() const { return path_; }
    const std::string& hash() const { return hash_; }
    const std::string& key_column() const { return key_column_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // The 0-based row of a key.
    std::optional<std::size_t> row_of(const std::string& key) const;
    // The hash of the layout and the values of the fields in that row: equal
    // hashes draw equal pictures.
    std::string content_hash(std::size_t row) const;

    enum class TagState { current, stale, row_missing, other_layout };
    // current: written from this layout and row as they are now; stale: they
    // changed since; row_missing: the row is gone from the table; other_layout:
    // the tag is bound to another layout or by another key column.
    TagState state_of(const TagWrite& tag) const;

private:
    std::string name_, path_, hash_, key_column_;
    const DataTable& table_;
    std::vector<std::size_t> field_columns_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, std::size_t> rows_;
};

// "aktuell", "veraltet", "Zeile fehlt", "anderes Layout".
std::string tag_state_text(LayoutTable::TagState state);

// Now in UTC as the register writes it: "2026-12-21T10:16:23Z".
std::string utc_now_text();

}  // namespace lumeva
