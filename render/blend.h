// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

namespace lumeva {

// Source-over of one straight-alpha colour onto another.
inline void blend_over(Rgba& dst, Rgba src)
{
    const unsigned sa = src.a;
    if (sa == 0) return;
    const unsigned da = dst.a;
    if (sa == 255 || da == 0) {
        dst = src;
        return;
    }
    const unsigned isa = 255 - sa;
    if (da == 255) {
        dst.r = static_cast<std::uint8_t>((src.r * sa + dst.r * isa + 127) / 255);
        dst.g = static_cast<std::uint8_t>((src.g * sa + dst.g * isa + 127) / 255);
        dst.b = static_cast<std::uint8_t>((src.b * sa + dst.b * isa + 127) / 255);
        return;
    }
    // Both partly transparent: weights sa·255 and da·(255 − sa), out alpha their sum.
    const unsigned ws = sa * 255;
    const unsigned wd = da * isa;
    const unsigned wo = ws + wd;
    dst.r = static_cast<std::uint8_t>((src.r * ws + dst.r * wd + wo / 2) / wo);
    dst.g = static_cast<std::uint8_t>((src.g * ws + dst.g * wd + wo / 2) / wo);
    dst.b = static_cast<std::uint8_t>((src.b * ws + dst.b * wd + wo / 2) / wo);
    dst.a = static_cast<std::uint8_t>((wo + 127) / 255);
}

// Source-over of src onto dst with src's top-left pixel at (x, y); pixels that
// fall outside dst are dropped.
void composite_layer_over(Layer& dst, const Layer& src, int x, int y);

}  // namespace lumeva
