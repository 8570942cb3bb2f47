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

// Floyd-Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
// The shares are rounded down and the last one takes what is left, so exactly
// the whole error is passed on.
struct FloydSteinberg {
    static void spread(int error, int* here, int* below, int*)
    {
        const int right = (7 * error) >> 4;
        const int below_left = (3 * error) >> 4;
        const int straight_below = (5 * error) >> 4;
        here[1] += right;
        below[-1] += below_left;
        below[0] += straight_below;
        below[1] += error - right - below_left - straight_below;
    }
};

// Atkinson: 1/8 each to the two pixels right, the three below and the one two
// rows below; the other quarter is dropped. Five shares are rounded down and
// the sixth makes the sum exactly 6/8 of the error (rounded down).
struct Atkinson {
    static void spread(int error, int* here, int* below, int* two_below)
    {
        const int eighth = error >> 3;
        const int passed = (6 * error) >> 3;
        here[1] += eighth;
        here[2] += eighth;
        below[-1] += eighth;
        below[0] += eighth;
        below[1] += eighth;
        two_below[0] += passed - 5 * eighth;
    }
};

// Error diffusion over three rolling rows of error, rows scanned left to right.
template <class Kernel>
void _diffuse(const std::uint8_t* grey, const std::uint8_t* transparent, int w, int h, int threshold, std::uint8_t* out)
{
    const std::size_t stride = static_cast<std::size_t>(w) + 2 * MARGIN;
    std::vector<int> rows(stride * 3, 0);
    const int dark_below = threshold * ONE;
    for (int y = 0; y < h; ++y) {
        int* row[3];
        for (int k = 0; k < 3; ++k) row[k] = rows.data() + static_cast<std::size_t>((y + k) % 3) * stride + MARGIN;
        const std::size_t base = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = base + x;
            // A transparent pixel neither takes nor passes on error.
            if (transparent && transparent[i]) {
                out[i] = 0;
                continue;
            }
            const int value = grey[i] * ONE + row[0][x];
            const bool dark = value < dark_below;
            out[i] = dark;
            Kernel::spread(value - (dark ? 0 : 255 * ONE), row[0] + x, row[1] + x, row[2] + x);
        }
        // The row just done becomes the row two below. Shares that went past the
        // bottom row land in rows never read.
        std::fill(row[0] - MARGIN, row[0] - MARGIN + stride, 0);
    }
}

}  // namespace

std::vector<std::uint8_t> dither_grey(const std::vector<std::uint8_t>& grey, const std::vector<std::uint8_t>& transparent,
                                      int w, int h, Dither mode, int threshold)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> out(n, 0);
    if (grey.size() < n) return out;
    const std::uint8_t* clear = transparent.size() >= n ? transparent.data() : nullptr;
    switch (mode) {
    case Dither::Threshold:
        if (clear)
            for (std::size_t i = 0; i < n; ++i) out[i] = grey[i] < threshold && !clear[i];
        else
            for (std::size_t i = 0; i < n; ++i) out[i] = grey[i] < threshold;
        break;
    case Dither::FloydSteinberg:
        _diffuse<FloydSteinberg>(grey.data(), clear, w, h, threshold, out.data());
        break;
    case Dither::Atkinson:
        _diffuse<Atkinson>(grey.data(), clear, w, h, threshold, out.data());
        break;
    case Dither::Ordered:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (clear && clear[i]) continue;
                out[i] = grey[i] + 128 - threshold < 4 * BAYER_8[y % 8][x % 8] + 2;
            }
        break;
    }
    return out;
}

}  // namespace lumeva
