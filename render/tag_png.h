// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <string>

namespace lumeva {

// What the tag shows as a 1-bit PNG of 296 × 128: each pixel black or white by
// tag_pixel_light, after the same scaling as the tag bitmap.
std::string encode_tag_png(const RgbImage& img);

// The same pixels as a binary netpbm bitmap (P4): 1 for black, rows top down,
// each padded to whole bytes, most significant bit first.
std::string encode_tag_pbm(const RgbImage& img);

}  // namespace lumeva
