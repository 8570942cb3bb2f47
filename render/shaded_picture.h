// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/picture_shading.h"
#include "render/dither.h"
#include "render/picture_decoder.h"

#include <cstdint>
#include <memory>

namespace lumeva {

// How a picture lies on the tag: its drawn size, the two flips, and the turn
// in degrees clockwise.
struct PicturePlacement {
    int width = 0;
    int height = 0;
    bool flip_h = false;
    bool flip_v = false;
    double rotation = 0.0;

    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The grey picture brought to its place first (nearest resize to the drawn
// size, the flips, and the turn on the enlarged canvas with rotate_layer's
// sampling) and then shaded, so the pattern lies on the tag's own pixels.
// Transparent pixels and the corners outside the turned picture are no
// picture: they stay SHADED_LIGHT or SHADED_OUTSIDE, and take and pass on no
// error.
std::shared_ptr<const PictureMask> shade_picture(const PictureGrey& picture, const PicturePlacement& placement,
                                                 Dither mode, int threshold);

// The same, remembered with the bytes for the last few placements and shadings
// asked for, so it is worked out again only when the picture, its placement or
// its shading change.
std::shared_ptr<const PictureMask> cached_shaded_mask(const ImageBytes& bytes, const PictureGrey& picture,
                                                      const PicturePlacement& placement, Dither mode, int threshold);

}  // namespace lumeva
