// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"

#include <string>

namespace lumeva::cli {

// Reads a series' data table, or standard input for "-"; a failure becomes "Die
// Tabelle konnte nicht gelesen werden: …".
DataTable load_data_table(const std::string& path);

}  // namespace lumeva::cli
