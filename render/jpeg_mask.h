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
// Raises LumevaError beyond MAX_PICTURE_PIXELS, or beyond MAX_LAYER_PIXELS for a
// JPEG in several scans (the library then buffers all its coefficients).
JpegMask decode_jpeg_mask(const std::uint8_t* data, std::size_t size);

}  // namespace lumeva
