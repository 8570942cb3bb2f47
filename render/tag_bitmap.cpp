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
    std::vector<std::uint8_t> out(TAG_BITMAP_BYTES, 0);
    std::size_t k = 0;
    for (int x = DISPLAY_W - 1; x >= 0; --x) {
        for (int y = DISPLAY_H - 1; y >= 0; --y, ++k) {
            const std::uint8_t* p = picture.pixel(x, y);
            // Summed in this order in double precision, then rounded ties to even.
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            if (std::nearbyint(l) > 128.0) out[k >> 3] |= static_cast<std::uint8_t>(0x80u >> (k & 7));
        }
    }
    return out;
}

}  // namespace lumeva
