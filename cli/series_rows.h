// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/object_store.h"
#include "render/packed_bitmaps.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumeva::cli {

// Every command that writes rows to tags checks them here before the first tag:
// each row (0-based) filled, drawn, its codes read back, its texts measured
// against the tag (check_row). The findings go to stderr. Without force a row
// with findings stops the command: none is returned after "Nichts geschrieben; …".
// With force every row is kept as drawn (without the objects that cannot be
// drawn). The tag bitmaps come back packed, by row.
std::optional<PackedBitmaps> check_series_rows(const ObjectStore& store, const DataTable& table,
                                               const std::vector<std::size_t>& rows, bool force);

// The tag bitmap of a row (0-based) drawn again, its codes not read back: for a
// row whose kept bitmap was handed out already.
std::vector<std::uint8_t> redraw_series_row(const ObjectStore& store, const DataTable& table, std::size_t row);

}  // namespace lumeva::cli
