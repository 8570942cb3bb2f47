// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"

#include <cstdint>

namespace lumeva {

// How far the lines of a text reach beyond its fixed box and beyond the tag,
// in pixels: the largest distance over the four sides, 0 where they stay inside.
struct TextOverflow {
    // The lines with their 1-pixel margin against the fixed box: above 0
    // exactly when they do not fit it (after the fit shrank or wrapped them);
    // 0 without a box.
    std::int64_t box = 0;
    // The lines, turned with the object and placed where it is drawn, against
    // the 296 × 128 tag.
    std::int64_t tag = 0;
};

// {0, 0} for a blank text and for every other kind of object. LumevaError when
// the text cannot be laid out (as layout_text).
TextOverflow text_overflow(const LayoutObject& obj);

}  // namespace lumeva
