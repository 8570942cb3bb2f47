// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Standard Base64 (RFC 4648 alphabet) with "=" padding, on one line.
std::string base64_encode(const std::vector<std::uint8_t>& bytes);
// The same appended to out. Bytes given in parts whose sizes (all but the last)
// are multiples of 3 append the text of the whole.
void base64_encode_append(const std::uint8_t* bytes, std::size_t size, std::string& out);

// Lenient decoding: characters outside the alphabet are skipped, a complete pad
// sequence ends the data. A text with non-ASCII characters, or whose data does
// not end on a whole group (wrong padding), gives none.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace lumeva
