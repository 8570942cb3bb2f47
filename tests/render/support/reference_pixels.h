// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstdint>
#include <vector>

namespace lumeva::test {

// The straightforward double-precision forms of the bicubic scaling and the tag
// bitmap that the fast versions must match byte for byte.
RgbImage reference_resize_bicubic(const RgbImage& src, int w, int h);
std::vector<std::uint8_t> reference_image_to_dmn_bytes(const RgbImage& img);

}  // namespace lumeva::test
