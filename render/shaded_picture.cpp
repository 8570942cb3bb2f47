// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shaded_picture.h"

#include "render/dither.h"
#include "render/layer_ops.h"

namespace lumeva {

namespace {

// A grey picture pixel carried through the flips and the turn as a layer pixel
// (as dither_placed reads it): the grey value in red, alpha 255 for a picture
// pixel and 1 for a transparent one. The turn fills its corners with alpha 0.
constexpr std::uint8_t PICTURE_ALPHA = 255;
// Nonzero, so that after the turn a transparent picture pixel can still be told from the corners,
// which have alpha 0.
constexpr std::uint8_t TRANSPARENT_ALPHA = 1;
constexpr Rgba OUTSIDE_PIXEL{0, 0, 0, 0};

// An empty transparent list means that no pixel is transparent; otherwise both lists are read at y
// * w + x and must hold w * h entries.
Layer _grey_layer(const std::vector<std::uint8_t>& grey, const std::vector<std::uint8_t>& transparent, int w, int h)
{
    Layer layer = Layer::for_overwrite(w, h);
    const bool any_clear = !transparent.empty();
    for (int y = 0; y < h; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * w;
        Rgba* row = layer.row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t g = grey[base + x];
            // any_clear is tested first, so an empty list is never indexed.
            row[x] = {g, g, g, any_clear && transparent[base + x] ? TRANSPARENT_ALPHA : PICTURE_ALPHA};
        }
    }
    return layer;
}

}  // namespace

std::shared_ptr<const PictureMask> shade_picture(const PictureGrey& picture, const PicturePlacement& placement,
                                                 Dither mode, int threshold)
{
    const int w = placement.width;
    const int h = placement.height;
    const bool same = w == picture.width && h == picture.height;
    std::vector<std::uint8_t> resized_grey, resized_clear;
    if (!same) {
        resized_grey = resize_nearest(picture.grey, picture.width, picture.height, w, h);
        if (!picture.transparent.empty())
            resized_clear = resize_nearest(picture.transparent, picture.width, picture.height, w, h);
    }
    // Both names are references, so a picture already at its drawn size is not copied. The resized
    // vectors are declared outside the branch above because these references read them until the
    // shading is done.
    const std::vector<std::uint8_t>& grey = same ? picture.grey : resized_grey;
    const std::vector<std::uint8_t>& clear = same ? picture.transparent : resized_clear;

    auto mask = std::make_shared<PictureMask>();
    // With no flip and no turn the grey values are shaded directly, without the detour through a
    // layer. A rotation of 360 is not 0.0 and takes the longer way.
    if (!placement.flip_h && !placement.flip_v && placement.rotation == 0.0) {
        mask->width = w;
        mask->height = h;
        const auto shaded = dither_grey(grey, clear, w, h, mode, threshold);
        mask->dark.assign(shaded.begin(), shaded.end());
        return mask;
    }

    Layer placed = _grey_layer(grey, clear, w, h);
    // The flips must come before the turn: mirroring a picture already turned by 30 degrees would
    // make it lean 30 degrees the other way.
    if (placement.flip_h) flip_horizontal(placed);
    if (placement.flip_v) flip_vertical(placed);
    if (placement.rotation != 0.0) placed = rotate_layer(placed, placement.rotation, OUTSIDE_PIXEL);

    // The size is read back from the layer, since the turn may have enlarged the canvas beyond w ×
    // h.
    mask->width = placed.width();
    mask->height = placed.height();
    const auto shaded = dither_placed(placed, mode, threshold);
    mask->dark.assign(shaded.begin(), shaded.end());
    return mask;
}

}  // namespace lumeva
