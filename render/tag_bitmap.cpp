#include "render/tag_bitmap.h"

#include "model/display.h"
#include "render/layer_ops.h"

#include <cmath>

namespace lumeva {

std::vector<std::uint8_t> image_to_dmn_bytes(const RgbImage& img)
{
    const RgbImage& picture = (img.width == DISPLAY_W && img.height == DISPLAY_H)
        ? img
        : resize_bicubic(img, DISPLAY_W, DISPLAY_H);
    // Light or dark per pixel in memory order first; packing then reads the small
    // flag array column by column.
    std::vector<std::uint8_t> light(static_cast<std::size_t>(DISPLAY_W) * DISPLAY_H);
    for (std::size_t i = 0; i < light.size(); ++i) {
        const std::uint8_t* p = picture.px.data() + i * 3;
        // Summed in this order in double precision. Rounded ties to even, the
        // luminance exceeds 128 exactly when the sum exceeds 128.5.
        const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        light[i] = l > 128.5;
    }
    std::vector<std::uint8_t> out(TAG_BITMAP_BYTES, 0);
    std::size_t k = 0;
    for (int x = DISPLAY_W - 1; x >= 0; --x) {
        for (int y = DISPLAY_H - 1; y >= 0; --y, ++k) {
            if (light[static_cast<std::size_t>(y) * DISPLAY_W + x]) out[k >> 3] |= static_cast<std::uint8_t>(0x80u >> (k & 7));
        }
    }
    return out;
}

}  // namespace lumeva
