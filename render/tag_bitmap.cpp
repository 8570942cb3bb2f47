// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/tag_bitmap.h"

#include "model/display.h"
#include "render/layer_ops.h"
#include "render/vector_unit.h"

namespace lumeva {

namespace {

static_assert(DISPLAY_H % 8 == 0);
constexpr int BYTES_PER_COLUMN = DISPLAY_H / 8;

// The bits of a 296 × 128 picture.
inline __attribute__((always_inline)) void _pack_bits(const std::uint8_t* px, std::uint8_t* out)
{
    // Light (1) or dark (0) per pixel in memory order.
    std::uint8_t light[DISPLAY_H][DISPLAY_W];
    for (int y = 0; y < DISPLAY_H; ++y) {
        const std::uint8_t* p = px + static_cast<std::size_t>(y) * DISPLAY_W * 3;
        std::uint8_t* l = light[y];
        for (int x = 0; x < DISPLAY_W; ++x) l[x] = tag_pixel_light(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    }
    // Byte b of column x holds rows 127 − 8b (most significant bit) down to
    // 120 − 8b; the columns run from x = 295 down to 0.
    std::uint8_t packed[DISPLAY_W];
    for (int b = 0; b < BYTES_PER_COLUMN; ++b) {
        const int top = DISPLAY_H - 1 - 8 * b;
        for (int x = 0; x < DISPLAY_W; ++x) {
            unsigned v = 0;
            for (int j = 0; j < 8; ++j) v |= unsigned(light[top - j][x]) << (7 - j);
            packed[x] = static_cast<std::uint8_t>(v);
        }
        for (int x = 0; x < DISPLAY_W; ++x) out[(DISPLAY_W - 1 - x) * BYTES_PER_COLUMN + b] = packed[x];
    }
}

// The light test reads three interleaved channels, which only AVX2 and wider
// vectorise.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void _pack_bits_avx2(const std::uint8_t* px, std::uint8_t* out)
{
    _pack_bits(px, out);
}
#endif
void _pack_bits_baseline(const std::uint8_t* px, std::uint8_t* out)
{
    _pack_bits(px, out);
}

void _pack(const std::uint8_t* px, std::uint8_t* out)
{
#if defined(__x86_64__)
    if (vector_unit() >= VectorUnit::avx2) return _pack_bits_avx2(px, out);
#endif
    _pack_bits_baseline(px, out);
}

}  // namespace

std::vector<std::uint8_t> image_to_dmn_bytes(const RgbImage& img)
{
    std::vector<std::uint8_t> out(TAG_BITMAP_BYTES);
    if (img.width == DISPLAY_W && img.height == DISPLAY_H)
        _pack(img.px.data(), out.data());
    else
        _pack(resize_bicubic(img, DISPLAY_W, DISPLAY_H).px.data(), out.data());
    return out;
}

}  // namespace lumeva
