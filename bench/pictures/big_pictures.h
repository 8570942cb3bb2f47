// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace lumeva::bench {

// Photograph-like pictures of any size, written row by row so that no whole
// picture is ever held: smooth gradients with bands and texture.

// An 8-bit RGB PNG, Adam7-interlaced when asked.
std::vector<std::uint8_t> big_png(int w, int h, bool interlaced);
// A JPEG of one (grey) or three (colour, 4:2:0) components, progressive when
// asked; grainy adds sensor-like noise, which leaves many more coefficients
// nonzero (the file about four times larger).
std::vector<std::uint8_t> big_jpeg(int w, int h, int components, bool progressive, bool grainy = false);

// The JPEG library alone decoding the bytes into one reused row, nothing kept
// (colour pictures to RGB); the floor of any JPEG decode. Returns the last row's
// first byte.
int jpeg_library_floor(const std::vector<std::uint8_t>& bytes);
// The same for the PNG library.
int png_library_floor(const std::vector<std::uint8_t>& bytes);

}  // namespace lumeva::bench
