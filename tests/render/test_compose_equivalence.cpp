// SPDX-License-Identifier: GPL-3.0-or-later
// The fast composition steps against their plain per-pixel forms: every byte
// of every layer and picture must match.
#include "reference_compose.h"
#include "render/layer_ops.h"
#include "vector_units.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace lumeva;

namespace {

// A layer whose pixels all differ, so a sample taken from the wrong place shows.
Layer numbered_layer(int w, int h)
{
    // Red holds x and green holds y, so a mismatch names the source pixel that was read. The
    // largest layer here is 120 × 60, where neither wraps at 256 and alpha only falls to 255 − 119
    // − 59 = 77.
    Layer l(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                          static_cast<std::uint8_t>(x * 7 + y * 13), static_cast<std::uint8_t>(255 - x - y)};
    return l;
}

// The generator comes by reference and moves on by one draw a pixel, so successive layers differ
// and their content depends on the order of the calls.
Layer random_layer(int w, int h, std::mt19937& rng, bool alpha_extremes)
{
    Layer l(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One draw feeds all four channels: the low three bytes give red, green and blue, the
            // top byte alpha.
            const auto r = rng();
            std::uint8_t a = static_cast<std::uint8_t>(r >> 24);
            // Opaque, clear and partial pixels in runs, as rasterizers produce them.
            if (alpha_extremes) a = (r >> 24) % 3 == 0 ? 0 : (r >> 24) % 3 == 1 ? 255 : a;
            l.at(x, y) = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r >> 8),
                          static_cast<std::uint8_t>(r >> 16), a};
        }
    return l;
}

}  // namespace

TEST(ComposeEquivalence, EveryWholeAngleMatchesThePerPixelTurn)
{
    const struct { int w, h; } sizes[] = {{1, 1}, {2, 3}, {7, 4}, {16, 16}, {31, 9}, {120, 60}};
    const Rgba fills[] = {CLEAR_WHITE, OPAQUE_BLACK};
    test::for_each_vector_unit([&] {
        for (const auto& sz : sizes) {
            const Layer src = numbered_layer(sz.w, sz.h);
            for (int deg = 0; deg < 360; ++deg) {
                // Even degrees fill with clear white and odd ones with opaque black, so 0, 90, 180
                // and 270 use the first and 45, 135, 225 and 315 the second.
                const Rgba fill = fills[deg % 2];
                // A failed ASSERT inside the lambda returns from the lambda alone, skipping the
                // remaining angles and sizes of that call but not ending the test itself.
                ASSERT_EQ(rotate_layer(src, deg, fill), test::reference_rotate_layer(src, deg, fill))
                    << sz.w << "x" << sz.h << " at " << deg;
            }
        }
    });
}

TEST(ComposeEquivalence, FractionalAndOutOfRangeAnglesMatchThePerPixelTurn)
{
    // Values just beside 45 and 90 must not be taken for the exact diagonal or quarter turn.
    // Others lie outside one turn: 405 and −315 both mean 45, and 1e6 + 0.3 means 280.3.
    const double angles[] = {0.5,   1e-9,  44.999999, 45.000001, 89.99999999, 90.0000001, 179.5, -15,
                             -45,   -90,   405,       -315,      720.25,      1e6 + 0.3,  359.9999999};
    const Layer src = numbered_layer(37, 23);
    test::for_each_vector_unit([&] {
        for (double deg : angles)
            ASSERT_EQ(rotate_layer(src, deg, CLEAR_WHITE), test::reference_rotate_layer(src, deg, CLEAR_WHITE))
                << deg;
    });
}

TEST(ComposeEquivalence, TwoColourLayerMatchesThePerPixelForm)
{
    std::mt19937 rng(7);
    const Rgba modes[] = {OPAQUE_WHITE, OPAQUE_BLACK, CLEAR_BLACK};
    for (int w : {1, 3, 17, 64}) {
        const int h = 5;
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
        // About a quarter of the entries get a random byte, so non-zero values other than 1 occur
        // and both forms must read them alike.
        for (auto& m : mask) m = rng() % 4 == 0 ? static_cast<std::uint8_t>(rng()) : 0;
        for (Rgba fg : modes)
            for (Rgba bg : modes)
                ASSERT_EQ(two_colour_layer(w, h, mask, fg, bg), test::reference_two_colour_layer(w, h, mask, fg, bg))
                    << w;
    }
}

// Each channel of the blend is (s·a + d·(255 − a) + 127) / 255; checked for
// every source, destination and alpha in one channel (grey pixels over grey).
TEST(ComposeEquivalence, CompositeMatchesForEverySourceDestinationAndAlpha)
{
    // x serves as the source value and y as the destination, so one 256 × 256 picture covers all
    // pairs for one alpha. For s = 200, d = 100, a = 128 the formula gives 38427 / 255 = 150.
    Layer src(256, 256);
    RgbImage base(256, 256);
    for (int a = 0; a < 256; ++a) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const auto v = static_cast<std::uint8_t>(x);
                src.at(x, y) = {v, v, v, static_cast<std::uint8_t>(a)};
                std::uint8_t* d = base.pixel(x, y);
                d[0] = d[1] = d[2] = static_cast<std::uint8_t>(y);
            }
        // Compositing writes into its picture, so each form gets its own copy of the base.
        RgbImage fast = base;
        RgbImage reference = base;
        composite_over(fast, src, 0, 0);
        test::reference_composite_over(reference, src, 0, 0);
        ASSERT_EQ(fast, reference) << "alpha " << a;
    }
}

TEST(ComposeEquivalence, CompositeMatchesAtEveryClipping)
{
    std::mt19937 rng(11);
    RgbImage base(296, 128);
    for (auto& b : base.px) b = static_cast<std::uint8_t>(rng());
    // At (295, 127) and (−32, −16) a single pixel of the 33 × 17 layer lands; at x = 296 and x =
    // −33 it misses by one column. The 400 × 300 layer overhangs the picture on all four sides.
    const struct { int w, h, x, y; } cases[] = {
        {1, 1, 0, 0},      {150, 100, -30, -40}, {150, 100, 200, 60}, {296, 128, 0, 0}, {400, 300, -50, -80},
        {33, 17, 295, 127}, {33, 17, -32, -16},  {33, 17, 296, 0},    {33, 17, -33, 5}, {5, 5, 1 << 30, -(1 << 30)},
    };
    for (bool extremes : {true, false})
        for (const auto& c : cases) {
            const Layer layer = random_layer(c.w, c.h, rng, extremes);
            RgbImage fast = base;
            RgbImage reference = base;
            composite_over(fast, layer, c.x, c.y);
            test::reference_composite_over(reference, layer, c.x, c.y);
            ASSERT_EQ(fast, reference) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        }
}
