// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstdint>
#include <vector>

namespace lumeva {

inline constexpr std::size_t TAG_BITMAP_BYTES = 296 * 128 / 8;  // 4736

// The tag bitmap of a picture: scaled to 296 × 128 when it has another size, then
// one bit per pixel (1 for light: 601-2 luminance above 128), column by column
// from x = 295 down to 0, each column from the bottom row up, most significant
// bit first.
std::vector<std::uint8_t> image_to_dmn_bytes(const RgbImage& img);

// Light on the tag: the 601-2 luminance 0.299·R + 0.587·G + 0.114·B, rounded to
// an integer, above 128. In thousandths the sum is an integer, and it exceeds
// 128.5 exactly when it exceeds 128500.
inline bool tag_pixel_light(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 299u * r + 587u * g + 114u * b > 128500u;
}

}  // namespace lumeva
