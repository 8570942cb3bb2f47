// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/picture_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumeva {

// Decodes a PNG row by row into its mask, so memory holds the mask and a row,
// not the whole picture. An interlaced PNG's passes are read one reduced row at
// a time, each pixel going straight to its place in the mask. The pixels are
// those of the general decoder, which reads PNGs with the same library and
// these settings. Null when the bytes do not decode; raises LumevaError beyond
// MAX_PICTURE_PIXELS. The chunk structure is checked as check_png_structure
// does before anything is decoded.
std::shared_ptr<const PictureMask> decode_png_mask(const std::uint8_t* data, std::size_t size);

}  // namespace lumeva
