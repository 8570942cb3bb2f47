// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/picture_shading.h"
#include "render/layer.h"

#include <cstdint>
#include <vector>

namespace lumeva {

// What a pixel of a shaded mask shows.
inline constexpr std::uint8_t SHADED_LIGHT = 0;    // the background: light or transparent
inline constexpr std::uint8_t SHADED_DARK = 1;     // the foreground
inline constexpr std::uint8_t SHADED_OUTSIDE = 2;  // outside the picture (a corner a turn adds)

// Turns a w × h raster of grey values (0 black .. 255 white) into a dark mask: 1
// where the tag shows the foreground, 0 elsewhere.
//
// Pixels marked in transparent (same size, or empty for an opaque picture) stay
// light in every mode, and neither take nor pass on error.
// Threshold: dark where grey < threshold.
// Floyd-Steinberg and Atkinson scan rows left to right and call a pixel dark when
// its grey value plus the error it received lies below threshold; the error (that
// sum minus 0 or 255) goes to the neighbours (7/16 right, 3/16, 5/16, 1/16 below;
// Atkinson: 1/8 each to two right, three below and one two rows below, the rest
// dropped). The error is kept to 1/4096 of a grey level and no part of it is lost
// in rounding: Floyd-Steinberg passes on all of it, Atkinson 6/8.
// Ordered compares grey + 128 - threshold with the Bayer 8 × 8 level 4·m + 2 of
// the pixel's place, so threshold shifts it the same way.
std::vector<std::uint8_t> dither_grey(const std::vector<std::uint8_t>& grey, const std::vector<std::uint8_t>& transparent,
                                      int w, int h, Dither mode, int threshold);

// The same shading of a picture carried in a layer: red is the grey value;
// alpha 255 marks a picture pixel, any other alpha no picture (treated as
// transparent above), and alpha 0 a pixel outside the picture, which the mask
// marks SHADED_OUTSIDE.
std::vector<std::uint8_t> dither_placed(const Layer& placed, Dither mode, int threshold);

}  // namespace lumeva
