// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"

#include <array>
#include <optional>
#include <string_view>

namespace lumeva {

// The linear barcode types.
enum class BarcodeType { code128, code39, ean13, ean8, itf };

inline constexpr std::array<BarcodeType, 5> ALL_BARCODE_TYPES = {BarcodeType::code128, BarcodeType::code39,
                                                                 BarcodeType::ean13, BarcodeType::ean8,
                                                                 BarcodeType::itf};

// The word a layout file stores: "CODE128", "CODE39", "EAN13", "EAN8", "ITF".
std::string_view barcode_type_name(BarcodeType t);
// The same word in lower case ("code128", ...), as the editor's menu and the
// code reports show it.
std::string_view barcode_type_key(BarcodeType t);
// The type of a lower-case key exactly as written; nothing for another text.
std::optional<BarcodeType> barcode_type_of_key(std::string_view key);

// A stored type: a text, trimmed and folded to capitals, naming one of the
// types; any other value is CODE128.
BarcodeType parse_barcode_type(const Json& value);
BarcodeType parse_barcode_type(const JsonView& value);

// The types whose content is digits only: EAN-13, EAN-8 and ITF.
bool barcode_needs_digits(BarcodeType t);

}  // namespace lumeva
