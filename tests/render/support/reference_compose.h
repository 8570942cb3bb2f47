// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstdint>
#include <vector>

namespace lumeva::test {

// The plain per-pixel forms of the composition steps that the fast versions
// must match byte for byte: the two-colour layer, the free-angle turn and
// compositing onto the opaque RGB picture.
Layer reference_two_colour_layer(int w, int h, const std::vector<std::uint8_t>& mask, Rgba foreground,
                                 Rgba background);
Layer reference_rotate_layer(const Layer& src, double degrees, Rgba fill);
void reference_composite_over(RgbImage& dst, const Layer& layer, int x, int y);

}  // namespace lumeva::test
