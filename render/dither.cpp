// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dither.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace lumeva {

namespace {

constexpr std::array<std::array<int, 8>, 8> BAYER_8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Error diffusion works on grey values in fixed point: ONE is one grey level.
// Every error stays far inside 32 bits (it is bounded by a few hundred levels).
constexpr int FRACTION_BITS = 12;
constexpr int ONE = 1 << FRACTION_BITS;
// Two columns of margin either side take the shares that fall off the picture.
constexpr int MARGIN = 2;

// Shares of one pixel's error for the row below (left, straight, right) and
// for the pixel two rows below.
struct Below {
    int left = 0, straight = 0, right = 0, two_below = 0;
};

// The kernels carry the shares for the pixels to the right of the current one
// along the row, so the scan's critical path stays in registers.

// Floyd-Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
// The shares are rounded down and the last one takes what is left, so exactly
// the whole error is passed on.
struct FloydSteinberg {
    int right = 0;

    int carried() const { return right; }
    // A pixel that takes no error: the share sent to it is lost.
    void skip() { right = 0; }
    Below spread(int error)
    {
        right = (7 * error) >> 4;
        const int left = (3 * error) >> 4;
        const int straight = (5 * error) >> 4;
        return {left, straight, error - right - left - straight, 0};
    }
};

// Atkinson: 1/8 each to the two pixels right, the three below and the one two
// rows below; the other quarter is dropped. Five shares are rounded down and
// the sixth makes the sum exactly 6/8 of the error (rounded down).
struct Atkinson {
    int right = 0, second_right = 0;

    int carried() const { return right; }
    void skip()
    {
        right = second_right;
        second_right = 0;
    }
    Below spread(int error)
    {
        const int eighth = error >> 3;
        const int passed = (6 * error) >> 3;
        right = second_right + eighth;
        second_right = eighth;
        return {eighth, eighth, eighth, passed - 5 * eighth};
    }
};

// The pixels to shade: a grey raster, with a transparency mask or without.
template <bool WITH_TRANSPARENCY>
struct GreySource {
    const std::uint8_t* grey;
    const std::uint8_t* transparent;

    int grey_at(std::size_t i) const { return grey[i]; }
    bool no_picture(std::size_t i) const
    {
        if constexpr (WITH_TRANSPARENCY) return transparent[i] != 0;
        return false;
    }
    // The mask value of a pixel that is no picture.
    std::uint8_t unshaded(std::size_t) const { return SHADED_LIGHT; }
};

// A placed picture carried in a layer (see dither_placed).
struct LayerSource {
    const Rgba* px;

    int grey_at(std::size_t i) const { return px[i].r; }
    bool no_picture(std::size_t i) const { return px[i].a != 255; }
    std::uint8_t unshaded(std::size_t i) const { return px[i].a == 0 ? SHADED_OUTSIDE : SHADED_LIGHT; }
};

// Error diffusion over three rolling rows of error, rows scanned left to right.
// A cell of the row below takes shares from three pixels in turn; they are
// summed in registers and the cell is written once, when the last has come.
template <class Kernel, class Source>
void _diffuse(const Source& src, int w, int h, int threshold, std::uint8_t* out)
{
    const std::size_t stride = static_cast<std::size_t>(w) + 2 * MARGIN;
    std::vector<int> rows(stride * 3, 0);
    const int dark_below = threshold * ONE;
    for (int y = 0; y < h; ++y) {
        int* row[3];
        for (int k = 0; k < 3; ++k) row[k] = rows.data() + static_cast<std::size_t>((y + k) % 3) * stride + MARGIN;
        const std::size_t base = static_cast<std::size_t>(y) * w;
        int* below = row[1];
        int* two_below = row[2];
        Kernel kernel;
        int pending_left = 0;  // for the cell below x - 1
        int pending = 0;       // for the cell below x
        for (int x = 0; x < w; ++x) {
            const std::size_t i = base + x;
            Below share;
            // A pixel that is no picture neither takes nor passes on error.
            if (src.no_picture(i)) {
                out[i] = src.unshaded(i);
                kernel.skip();
            } else {
                const int value = src.grey_at(i) * ONE + row[0][x] + kernel.carried();
                const bool dark = value < dark_below;
                out[i] = dark;
                share = kernel.spread(value - (dark ? 0 : 255 * ONE));
            }
            below[x - 1] += pending_left + share.left;
            pending_left = pending + share.straight;
            pending = share.right;
            two_below[x] += share.two_below;
        }
        below[w - 1] += pending_left;  // what falls right of the picture is lost
        // The row just done becomes the row two below. Shares that went past the
        // bottom row land in rows never read.
        std::fill(row[0] - MARGIN, row[0] - MARGIN + stride, 0);
    }
}

template <class Source>
std::vector<std::uint8_t> _shade(const Source& src, int w, int h, Dither mode, int threshold)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> out(n);
    switch (mode) {
    case Dither::Threshold:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = src.no_picture(i) ? src.unshaded(i) : src.grey_at(i) < threshold;
        break;
    case Dither::FloydSteinberg:
        _diffuse<FloydSteinberg>(src, w, h, threshold, out.data());
        break;
    case Dither::Atkinson:
        _diffuse<Atkinson>(src, w, h, threshold, out.data());
        break;
    case Dither::Ordered:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                out[i] = src.no_picture(i) ? src.unshaded(i)
                                           : src.grey_at(i) + 128 - threshold < 4 * BAYER_8[y % 8][x % 8] + 2;
            }
        break;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> dither_grey(const std::vector<std::uint8_t>& grey, const std::vector<std::uint8_t>& transparent,
                                      int w, int h, Dither mode, int threshold)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (grey.size() < n) return std::vector<std::uint8_t>(n, 0);
    const std::uint8_t* clear = transparent.size() >= n ? transparent.data() : nullptr;
    if (!clear) return _shade(GreySource<false>{grey.data(), nullptr}, w, h, mode, threshold);
    return _shade(GreySource<true>{grey.data(), clear}, w, h, mode, threshold);
}

std::vector<std::uint8_t> dither_placed(const Layer& placed, Dither mode, int threshold)
{
    return _shade(LayerSource{placed.row(0)}, placed.width(), placed.height(), mode, threshold);
}

}  // namespace lumeva
