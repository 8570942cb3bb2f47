// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/barcode_type.h"

#include "model/unicode_text.h"

#include <string>

namespace lumeva {

std::string_view barcode_type_name(BarcodeType t)
{
    switch (t) {
    case BarcodeType::code39: return "CODE39";
    case BarcodeType::ean13: return "EAN13";
    case BarcodeType::ean8: return "EAN8";
    case BarcodeType::itf: return "ITF";
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumeration.
    case BarcodeType::code128: break;
    }
    return "CODE128";
}

std::string_view barcode_type_key(BarcodeType t)
{
    switch (t) {
    case BarcodeType::code39: return "code39";
    case BarcodeType::ean13: return "ean13";
    case BarcodeType::ean8: return "ean8";
    case BarcodeType::itf: return "itf";
    case BarcodeType::code128: break;
    }
    return "code128";
}

// The match is exact, so "EAN13" finds nothing here although parse_barcode_type accepts it.
std::optional<BarcodeType> barcode_type_of_key(std::string_view key)
{
    for (BarcodeType t : ALL_BARCODE_TYPES)
        if (key == barcode_type_key(t)) return t;
    return std::nullopt;
}

BarcodeType parse_barcode_type(const Json& value)
{
    // Goes through the view overload so that both kinds of input follow one rule.
    return parse_barcode_type(json_view(value));
}

BarcodeType parse_barcode_type(const JsonView& value)
{
    if (value.type == Json::value_t::string) {
        // Trimming and capitals let " ean13 " match the name EAN13. A value that is not a string,
        // or a word that matches no name, ends as code128 instead of an error, so callers cannot
        // tell a fallback from a real CODE128.
        const std::string word = fold_upper(strip_unicode_space(value.text));
        for (BarcodeType t : ALL_BARCODE_TYPES)
            if (word == barcode_type_name(t)) return t;
    }
    return BarcodeType::code128;
}

bool barcode_needs_digits(BarcodeType t)
{
    return t == BarcodeType::ean13 || t == BarcodeType::ean8 || t == BarcodeType::itf;
}

}  // namespace lumeva
