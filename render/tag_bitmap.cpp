#include "render/tag_bitmap.h"

#include "model/display.h"
#include "render/layer_ops.h"

namespace lumeva {

std::vector<std::uint8_t> image_to_dmn_bytes(const RgbImage& img)
{
    const RgbImage& picture = (img.width == DISPLAY_W && img.height == DISPLAY_H)
        ? img
        : resize_bicubic(img, DISPLAY_W, DISPLAY_H);
    static_assert(DISPLAY_H % 8 == 0);
    // Light (1) or dark (0) per pixel in memory order.
    std::uint8_t light[DISPLAY_H][DISPLAY_W];
    for (int y = 0; y < DISPLAY_H; ++y) {
        const std::uint8_t* p = picture.px.data() + static_cast<std::size_t>(y) * DISPLAY_W * 3;
        for (int x = 0; x < DISPLAY_W; ++x) light[y][x] = tag_pixel_light(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    }
    // Byte b of column x holds rows 127 − 8b (most significant bit) down to
    // 120 − 8b; the columns run from x = 295 down to 0.
    constexpr int bytes_per_column = DISPLAY_H / 8;
    std::vector<std::uint8_t> out(TAG_BITMAP_BYTES);
    std::uint8_t packed[DISPLAY_W];
    for (int b = 0; b < bytes_per_column; ++b) {
        const int top = DISPLAY_H - 1 - 8 * b;
        for (int x = 0; x < DISPLAY_W; ++x) {
            unsigned v = 0;
            for (int j = 0; j < 8; ++j) v |= unsigned(light[top - j][x]) << (7 - j);
            packed[x] = static_cast<std::uint8_t>(v);
        }
        for (int x = 0; x < DISPLAY_W; ++x)
            out[static_cast<std::size_t>(DISPLAY_W - 1 - x) * bytes_per_column + b] = packed[x];
    }
    return out;
}

}  // namespace lumeva
