// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/object_store.h"
#include "render/layer.h"

#include <cstddef>

namespace lumeva::cli {

// The picture of one row (0-based) of a table for a series or an update: the
// layout filled with the row and composed. With check, an object that cannot be
// drawn or a code that does not read back fails the row: LumevaError naming the
// row ("Zeile 3: …") and saying that --force writes anyway. Without check such
// objects are left out; with note their messages (and those of barcodes drawn as
// placeholders) go to stderr. Every command that writes rows to tags checks them
// here before the first tag.
RgbImage series_row_picture(const ObjectStore& store, const DataTable& table, std::size_t row, bool check,
                            bool note = false);

}  // namespace lumeva::cli
