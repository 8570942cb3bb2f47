// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

namespace lumeva {

// A dashed outline, 2 pixels wide, along the inside of the w × h rectangle whose
// top-left pixel lies at (left, top) of the layer: dashes of 6 and gaps of 4
// pixels, counted from each corner, so the frame reads as a closed box. Parts
// outside the layer are left out; the work is bounded by the layer's size.
void draw_dashed_frame(Layer& layer, int left, int top, int w, int h, Rgba colour);

}  // namespace lumeva
