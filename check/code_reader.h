// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva {

// The symbologies the check reads back, one at a time.
enum class CodeKind { QR, CODE128, CODE39, EAN13, EAN8, ITF };

// True when the program was built with the code decoder (ZBar).
bool code_decoder_available();

// The data of every symbol of the kind that the decoder finds in a grey picture
// (one byte per pixel, row by row): QR data as its bytes, linear symbols as the
// decoder gives them. Empty without the decoder. May run in several threads at
// once: each call makes its own scanner and image, and the decoder's functions
// are found once.
std::vector<std::string> read_codes(const std::vector<std::uint8_t>& grey, int width, int height, CodeKind kind);

}  // namespace lumeva
