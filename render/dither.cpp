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

struct Spread {
    int dx, dy, weight;
};
constexpr std::array<Spread, 4> FLOYD_STEINBERG = {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
constexpr int FLOYD_STEINBERG_DIVISOR = 16;
constexpr std::array<Spread, 6> ATKINSON = {{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
constexpr int ATKINSON_DIVISOR = 8;

// Error diffusion over three rolling rows of error, two pixels of margin either side.
template <std::size_t N>
void _diffuse(const std::uint8_t* grey, const std::uint8_t* transparent, int w, int h, int threshold,
              const std::array<Spread, N>& spread, int divisor, std::uint8_t* out)
{
    constexpr int MARGIN = 2;
    const std::size_t stride = static_cast<std::size_t>(w) + 2 * MARGIN;
    std::vector<int> rows(stride * 3, 0);
    for (int y = 0; y < h; ++y) {
        int* row[3];
        for (int k = 0; k < 3; ++k) row[k] = rows.data() + static_cast<std::size_t>((y + k) % 3) * stride + MARGIN;
        const std::size_t base = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = base + x;
            if (transparent && transparent[i]) {
                out[i] = 0;
                continue;
            }
            const int value = grey[i] + row[0][x];
            const bool dark = value < threshold;
            out[i] = dark;
            const int error = value - (dark ? 0 : 255);
            for (const Spread& s : spread) {
                const int nx = x + s.dx;
                if (nx < 0 || nx >= w || y + s.dy >= h) continue;
                row[s.dy][nx] += error * s.weight / divisor;
            }
        }
        // The row just done becomes the row two below.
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
        for (std::size_t i = 0; i < n; ++i) out[i] = grey[i] < threshold;
        break;
    case Dither::FloydSteinberg:
        _diffuse(grey.data(), clear, w, h, threshold, FLOYD_STEINBERG, FLOYD_STEINBERG_DIVISOR, out.data());
        break;
    case Dither::Atkinson:
        _diffuse(grey.data(), clear, w, h, threshold, ATKINSON, ATKINSON_DIVISOR, out.data());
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
