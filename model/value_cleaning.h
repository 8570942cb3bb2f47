// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"
#include "model/number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// Computations take whole numbers within ±NUMBER_LIMIT, so that positions and
// sizes from an absurd file (1e308, -1e308) stay computable; sizes that large are
// then refused by the renderer with a message instead of being allocated. The
// record itself keeps the value as read (read_whole, whole_value).
inline constexpr int NUMBER_LIMIT = 1'000'000'000;

// Reads a value as a real number: a JSON number, a boolean (1 or 0), or a text
// holding a decimal number in plain or exponent notation with white space around
// it. NaN, the infinities and everything else give none.
std::optional<double> read_number(const Json& value);
std::optional<double> read_number(const JsonView& value);

// Whether an unsigned decimal number text (digits, optional point and exponent)
// lies beyond the range of real numbers, such as 2e308.
bool decimal_overflows(std::string_view text);

// Rounds to the nearest whole number, ties to even, clamped to ±NUMBER_LIMIT.
// NaN gives none.
std::optional<int> round_whole(double value);
// Truncates toward zero, clamped to ±NUMBER_LIMIT. NaN gives none.
std::optional<int> trunc_whole(double value);

// Rounds to the nearest whole number, ties to even, clamped to the 64-bit range.
// NaN and the infinities give none.
std::optional<std::int64_t> round_whole64(double value);
// Reads a value as a whole number of the 64-bit range: a JSON whole number or a
// text of an optional sign and decimal digits exactly, any other value that
// reads as a real number rounded with round_whole64; beyond the range clamped to
// its ends. None when the value does not read as a number.
std::optional<std::int64_t> read_whole(const Json& value);
std::optional<std::int64_t> read_whole(const JsonView& value);
// The whole value of a number field: its exact value when it holds a whole
// number, otherwise round_whole64 of it (0 when that fails); absent when the
// field is absent.
std::int64_t whole_value(const std::optional<Number>& value, std::int64_t absent);

int _round_int(const Json& value, int default_value = 0);
int _round_int(const std::optional<double>& value, int default_value = 0);
int _round_rotation(const Json& value);
int _round_rotation(const JsonView& value);
int _round_rotation(const std::optional<double>& value);

// JSON truthiness: false, null, 0, 0.0, "", [] and {} are false, all else true.
bool json_truthy(const Json& value);
bool json_truthy(const JsonView& value);
// The text form of a JSON value: a string as it is, null as the empty text,
// anything else as its JSON text.
std::string json_to_text(const Json& value);
std::string json_to_text(const JsonView& value);

}  // namespace lumeva
