// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_pixels.h"

#include "model/display.h"
#include "render/tag_bitmap.h"

#include <algorithm>
#include <cmath>

namespace lumeva::test {

namespace {

double _keys_cubic(double x)
{
    constexpr double a = -0.5;
    x = std::fabs(x);
    if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    if (x < 2.0) return (((x - 5.0) * x + 8.0) * x - 4.0) * a;
    return 0.0;
}

// Filter taps of one axis: for each output index the first input index and the
// normalised weights.
struct _Taps {
    int size = 0;
    std::vector<int> first;
    std::vector<double> weights;
};

_Taps _bicubic_taps(int in, int out)
{
    const double scale = static_cast<double>(in) / out;
    const double support = 2.0 * std::max(1.0, scale);
    const double filter_scale = std::max(1.0, scale);
    _Taps t;
    t.size = static_cast<int>(std::ceil(support)) * 2 + 1;
    t.first.resize(static_cast<std::size_t>(out));
    t.weights.assign(static_cast<std::size_t>(out) * t.size, 0.0);
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * scale;
        int lo = std::max(0, static_cast<int>(centre - support + 0.5));
        int hi = std::min(in, static_cast<int>(centre + support + 0.5));
        hi = std::min(hi, lo + t.size);
        double sum = 0;
        double* w = &t.weights[static_cast<std::size_t>(i) * t.size];
        for (int k = lo; k < hi; ++k) {
            w[k - lo] = _keys_cubic((k - centre + 0.5) / filter_scale);
            sum += w[k - lo];
        }
        if (sum != 0)
            for (int k = 0; k < hi - lo; ++k) w[k] /= sum;
        t.first[static_cast<std::size_t>(i)] = lo;
    }
    return t;
}

// Rounds half away from zero into 0…255 (as lround then clamping would).
inline std::uint8_t _clamp_byte(double v)
{
    if (v <= 0.0) return 0;
    if (v >= 255.0) return 255;
    const double f = std::floor(v);
    return static_cast<std::uint8_t>(f + (v - f >= 0.5 ? 1.0 : 0.0));
}

}  // namespace

RgbImage reference_resize_bicubic(const RgbImage& src, int w, int h)
{
    check_raster_size(w, h);
    if (src.width == w && src.height == h) return src;
    const _Taps tx = _bicubic_taps(src.width, w);
    const _Taps ty = _bicubic_taps(src.height, h);

    // Horizontal pass into a float buffer, then vertical into bytes.
    std::vector<float> mid(static_cast<std::size_t>(w) * src.height * 3);
    for (int y = 0; y < src.height; ++y) {
        const std::uint8_t* s = src.pixel(0, y);
        float* d = mid.data() + static_cast<std::size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const int lo = tx.first[static_cast<std::size_t>(x)];
            const double* wt = &tx.weights[static_cast<std::size_t>(x) * tx.size];
            double r = 0, g = 0, b = 0;
            for (int k = 0; k < tx.size && lo + k < src.width; ++k) {
                const std::uint8_t* p = s + (lo + k) * 3;
                r += wt[k] * p[0];
                g += wt[k] * p[1];
                b += wt[k] * p[2];
            }
            d[x * 3] = static_cast<float>(r);
            d[x * 3 + 1] = static_cast<float>(g);
            d[x * 3 + 2] = static_cast<float>(b);
        }
    }
    // Row by row: each output value still sums its taps in the same order, but
    // the source rows are read sequentially.
    RgbImage out(w, h);
    const std::size_t row_len = static_cast<std::size_t>(w) * 3;
    std::vector<double> acc(row_len);
    for (int y = 0; y < h; ++y) {
        const int lo = ty.first[static_cast<std::size_t>(y)];
        const double* wt = &ty.weights[static_cast<std::size_t>(y) * ty.size];
        std::fill(acc.begin(), acc.end(), 0.0);
        for (int k = 0; k < ty.size && lo + k < src.height; ++k) {
            const float* m = mid.data() + static_cast<std::size_t>(lo + k) * row_len;
            const double wk = wt[k];
            for (std::size_t x = 0; x < row_len; ++x) acc[x] += wk * m[x];
        }
        std::uint8_t* d = out.pixel(0, y);
        for (std::size_t x = 0; x < row_len; ++x) d[x] = _clamp_byte(acc[x]);
    }
    return out;
}

std::vector<std::uint8_t> reference_image_to_dmn_bytes(const RgbImage& img)
{
    const RgbImage& picture = (img.width == DISPLAY_W && img.height == DISPLAY_H)
        ? img
        : reference_resize_bicubic(img, DISPLAY_W, DISPLAY_H);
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

}  // namespace lumeva::test
