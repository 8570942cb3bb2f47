// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// True for the characters whose Unicode numeric type is Decimal or Digit: 0-9,
// the digits of other scripts, superscript, circled and full-width digits, ...
// The barcode content preparation and the barcode panel's filter share it.
bool is_unicode_digit(char32_t c);

// The value 0-9 of such a character, -1 for any other.
int unicode_digit_value(char32_t c);

}  // namespace lumeva
