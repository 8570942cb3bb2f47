// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Larger data files are refused rather than read into memory.
inline constexpr std::uintmax_t MAX_DATA_TABLE_BYTES = 32ull * 1024 * 1024;
// A table holds at most this many fields (header included): a file of nothing
// but separators would otherwise become tens of millions of empty strings.
inline constexpr std::size_t MAX_DATA_TABLE_FIELDS = 2'000'000;

// The data of a series: a header row naming the columns and the data rows.
struct DataTable {
    std::vector<std::string> columns;           // header names, without surrounding blanks (UTF-8)
    std::vector<std::vector<std::string>> rows;  // every row has exactly columns.size() fields (UTF-8)
    std::vector<std::size_t> lines;              // the file line (1-based) where each row starts

    // The index of the column of that name (exact, case-sensitive), or npos.
    std::size_t column_index(std::string_view name) const;
};

// Reads a table as spreadsheets export it (CSV):
// - encoding: UTF-8 with or without byte-order mark, UTF-16 with byte-order
//   mark, otherwise Windows-1252 (see model/text_encoding.h);
// - separator: the one of tab, semicolon and comma found most often in the
//   header line outside quotes (ties in that order); a header without any of
//   them is a table of one column whose lines are not split; a first line
//   "sep=X" (as spreadsheets write it) names the separator X instead, and the
//   header follows on line 2;
// - fields in double quotes may hold separators, line breaks and doubled quotes;
//   a quote inside an unquoted field is an ordinary character;
// - lines end with LF, CR LF or CR; the last one may lack its line break;
// - rows at the end whose fields are all empty (blank lines, ";;;") are ignored.
// Users count the data rows from 1, the first row after the header. Raises
// LumevaError with a German message naming the file line on: a row whose number
// of fields differs from the header's, an unterminated quote, text after a
// closing quote, an empty or duplicate column name, an unreadable encoding, no
// header or no data row, or more than MAX_DATA_TABLE_FIELDS fields.
DataTable parse_data_table(std::string_view bytes);

// Reads the file (at most MAX_DATA_TABLE_BYTES) and parses it; a failure to read
// raises LumevaError too.
DataTable read_data_table(const std::filesystem::path& path);

}  // namespace lumeva
