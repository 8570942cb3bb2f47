// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/barcode_type.h"

#include <optional>
#include <string>

namespace lumeva {

enum class ScanKind { Qr, Barcode };

// What the capture loop gave. `failure` holds the whole message (prefix and
// text) when the loop failed; otherwise `text` is the code read, empty when the
// user ended the scan; `barcode_type` the record type of the symbology read.
struct ScanLoopResult {
    std::optional<std::string> failure;
    std::string text;
    std::optional<BarcodeType> barcode_type;
};

}  // namespace lumeva
