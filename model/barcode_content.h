// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/barcode_type.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// The digit characters of text (everything Unicode counts as a digit, kept as
// written), in their order; at most max_count of them when a count is given.
std::string keep_digits(std::string_view text, std::optional<std::size_t> max_count = std::nullopt);

// The content a barcode of the given type keeps of the typed text:
//   ean13 / ean8  the first 13 / 8 digits (a typed check digit stays)
//   itf           every digit
//   code39        the text in capitals, only the 43 characters Code 39 encodes
//   code128       printable ASCII (32..126) only
// Fields ({{Name}}) stay whole, as typed, wherever they stand.
std::string filter_barcode_content(BarcodeType barcode_type, std::string_view text);

// An EAN content that holds its check digit (the 13th of EAN-13, the 8th of
// EAN-8) where that digit is not the one its other digits give: the digits as
// typed and the code they should make, both as ASCII digits.
struct WrongCheckDigit {
    std::string typed;  // "4006989353724"
    std::string right;  // "4006989353720"
};
std::optional<WrongCheckDigit> wrong_check_digit(BarcodeType barcode_type, std::string_view content);

// "Prüfziffer falsch: 4006989353724, richtig wäre 4006989353720."
std::string wrong_check_digit_message(const WrongCheckDigit& wrong);

// The GS1 modulo-10 check digit of ASCII digits (the code without its check digit).
char gs1_check_digit(std::string_view digits);

// How many digits an EAN content still lacks (12 for EAN-13, 7 for EAN-8, minus the
// digits present); 0 for every other type and for content holding fields.
int missing_barcode_digits(BarcodeType barcode_type, std::string_view content);

// The missing-digits label: "9 fehlend", or empty when nothing is missing;
// "je Zeile gefüllt" for content holding fields, whose digits a series fills.
std::string missing_barcode_digits_label(BarcodeType barcode_type, std::string_view content);

}  // namespace lumeva
