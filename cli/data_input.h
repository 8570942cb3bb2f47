// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"

#include <cstddef>
#include <string>

namespace lumeva::cli {

// Reads a series' data table; a failure becomes "Die Tabelle konnte nicht
// gelesen werden: …".
DataTable load_data_table(const std::string& path);

// The output name of a series row: every "{row}" in pattern replaced by the row
// number as users count it (row is the 0-based index, so the first row is 1).
std::string row_file_name(const std::string& pattern, std::size_t row);

// Whether the pattern names each row's file apart ("{row}" occurs in it).
bool names_rows_apart(const std::string& pattern);

}  // namespace lumeva::cli
