// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/picture_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumeva {

// The outcome of reading a JPEG straight into its mask.
struct JpegMask {
    // False when the JPEG's colour model (CMYK, YCCK) is left to the general
    // decoder; mask is then null.
    bool handled = false;
    // Null when the bytes do not decode.
    std::shared_ptr<const PictureMask> mask;
};

// Decodes a grey, YCbCr or RGB JPEG row by row into its mask, so memory holds
// the mask and a few rows, not the whole picture: the same pixels as the
// general decoder, which uses this JPEG library with the same settings.
// A JPEG in several scans needs all its coefficients before the first row:
// up to MAX_LAYER_PIXELS the library keeps them, beyond they are kept packed
// (PackedCoefficients), they and the mask within 1.5 bytes a pixel. Raises
// LumevaError beyond MAX_PICTURE_PIXELS, and with the message of the tighter
// limit for a JPEG in several scans whose coefficients do not pack that small.
JpegMask decode_jpeg_mask(const std::uint8_t* data, std::size_t size);

// The same, keeping the coefficients of a JPEG in several scans packed at any
// size, they and the mask within budget bytes, to compare both ways of
// keeping them.
JpegMask decode_jpeg_mask_packed(const std::uint8_t* data, std::size_t size, std::size_t budget);

}  // namespace lumeva
