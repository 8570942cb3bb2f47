#pragma once

#include "model/picture_shading.h"

#include <cstdint>
#include <vector>

namespace lumeva {

// Turns a w × h raster of grey values (0 black .. 255 white) into a dark mask: 1
// where the tag shows the foreground, 0 elsewhere.
//
// Threshold: dark where grey < threshold (the picture's long-standing rule; it
// reads colour only, so transparent is not consulted).
// The other modes leave pixels marked in transparent (same size, or empty for an
// opaque picture) light; such pixels neither take nor pass on error.
// Floyd-Steinberg and Atkinson scan rows left to right and call a pixel dark when
// its grey value plus the error it received lies below threshold; the error (that
// sum minus 0 or 255) goes to the neighbours (7/16 right, 3/16, 5/16, 1/16 below;
// Atkinson: 1/8 each to two right, three below and one two rows below).
// Ordered compares grey + 128 - threshold with the Bayer 8 × 8 level 4·m + 2 of
// the pixel's place, so threshold shifts it the same way.
std::vector<std::uint8_t> dither_grey(const std::vector<std::uint8_t>& grey, const std::vector<std::uint8_t>& transparent,
                                      int w, int h, Dither mode, int threshold);

}  // namespace lumeva
