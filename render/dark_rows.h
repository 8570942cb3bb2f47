// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeva {

// Rows of decoded samples turned into mask values (1 for a dark pixel that is
// not transparent, see PictureMask), n pixels from in to out.

// One grey byte a pixel.
void dark_rows_grey(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
// R, G, B and one byte that is not read, a pixel.
void dark_rows_rgbx(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
// R, G, B and alpha, a pixel.
void dark_rows_rgba(const std::uint8_t* in, std::uint8_t* out, std::size_t n);

}  // namespace lumeva
