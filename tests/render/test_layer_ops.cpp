// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/layer_ops.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace lumeva;
using lumeva::test::layer_art;

namespace {
// A layer from art rows: '#' opaque black, 'o' opaque white, '.' clear black.
Layer from_art(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and the others must be as
    // long as it.
    Layer l(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < l.height(); ++y)
        for (int x = 0; x < l.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Characters other than '#' and 'o' become clear black, not just the dot.
            l.at(x, y) = c == '#' ? OPAQUE_BLACK : c == 'o' ? OPAQUE_WHITE : CLEAR_BLACK;
        }
    return l;
}
}  // namespace

TEST(LayerRotation, EnlargedCanvasFollowsTheCornerRule)
{
    struct Case { int w, h; double deg; int nw, nh; };
    // The sizes fit corners rounded outwards about the layer's centre. For 10 × 10 at 45 degrees
    // the corners reach 7.07 from the centre at 5, from −2.07 to 12.07, which widens to −3 and 13:
    // 16 pixels, not 15.
    const Case cases[] = {
        {10, 10, 45, 16, 16}, {120, 60, 30, 134, 112}, {120, 60, 45, 128, 128}, {120, 60, 90, 60, 120},
        {120, 60, 180, 120, 60}, {120, 60, 270, 60, 120}, {120, 60, -90, 60, 120}, {5, 3, 90, 3, 5},
        {1, 1, 45, 3, 3}, {7, 3, 360, 7, 3}, {7, 4, 450, 4, 7},
    };
    for (const auto& c : cases) {
        const Layer out = rotate_layer(Layer(c.w, c.h, OPAQUE_BLACK), c.deg, CLEAR_WHITE);
        EXPECT_EQ(out.width(), c.nw) << c.w << "x" << c.h << "@" << c.deg;
        EXPECT_EQ(out.height(), c.nh) << c.w << "x" << c.h << "@" << c.deg;
    }
}

TEST(LayerRotation, QuarterTurnsAreExactAndClockwise)
{
    // Turned by 90 degrees, each output row is a source column read from bottom to top, starting
    // at the left; by 270 it is a column read downwards, starting at the right.
    const Layer src = from_art({"#o.", "..#"});
    EXPECT_EQ(layer_art(rotate_layer(src, 90, CLEAR_WHITE)), ".#\n.o\n#.\n");
    EXPECT_EQ(layer_art(rotate_layer(src, 180, CLEAR_WHITE)), "#..\n.o#\n");
    EXPECT_EQ(layer_art(rotate_layer(src, 270, CLEAR_WHITE)), ".#\no.\n#.\n");
    // Comparing whole layers is stricter than comparing art, which draws clear white as a dot too:
    // the clear pixels must still be clear black.
    EXPECT_EQ(rotate_layer(src, 0, CLEAR_WHITE), src);
}

TEST(LayerRotation, FreeAnglesFillTheAddedCornersAndKeepTheCentre)
{
    // The canvas is 16 × 16 and the diamond reaches 7.07 from its centre at (8, 8). Its tip lies
    // at y = 0.93, so row 1 is the first one with black in it.
    const Layer out = rotate_layer(Layer(10, 10, OPAQUE_BLACK), 45, OPAQUE_WHITE);
    EXPECT_EQ(out.at(0, 0), OPAQUE_WHITE);
    EXPECT_EQ(out.at(15, 15), OPAQUE_WHITE);
    EXPECT_EQ(out.at(8, 8), OPAQUE_BLACK);
    EXPECT_EQ(out.at(8, 1), OPAQUE_BLACK);  // the top corner of the diamond
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) black += out.at(x, y) == OPAQUE_BLACK;
    EXPECT_NEAR(black, 100, 12);  // nearest sampling keeps the area
}

namespace {
// ⌊n/2 + J·√2/4⌋ in integers: √2·J is irrational unless J = 0, so its floor
// (from the integer square root of 2J²) decides the sum's floor.
std::int64_t exact_diagonal_floor(std::int64_t n, std::int64_t j)
{
    // The floating-point root is only an estimate; the two loops move it until r² ≤ 2j² < (r +
    // 1)².
    std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(2 * j * j)));
    while (r * r > 2 * j * j) --r;
    while ((r + 1) * (r + 1) <= 2 * j * j) ++r;
    // For negative j the floor lies one below −r, since the root is never whole there. With n = 10
    // and j = −3, r is 4, f is −5, a is 15 and the result 3, the floor of 3.94.
    const std::int64_t f = j == 0 ? 0 : j > 0 ? r : -r - 1;
    const std::int64_t a = 2 * n + f;
    // Integer division rounds towards zero, so a negative sum is rounded down by hand: −1 gives
    // −1, where plain division would give 0.
    return a >= 0 ? a / 4 : -((-a + 3) / 4);
}
}  // namespace

TEST(LayerRotation, DiagonalTurnsSampleTheExactFloor)
{
    // Every output pixel of a diagonal turn against the exact sample position:
    // with U = 2x + 1 − W and V = 2y + 1 − H the source position is
    // (w/2 + J·√2/4, h/2 + K·√2/4) for J, K = ±U ± V. Centre-line samples fall
    // exactly on a pixel edge.
    const int sizes[][2] = {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {2, 1}, {4, 3}, {3, 4}, {7, 2}, {16, 16}, {33, 20}, {120, 60}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        Layer src(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) src.at(x, y) = Rgba{std::uint8_t(x), std::uint8_t(y), 0, 255};
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double deg = 45 + 90 * quarter;
            const Layer out = rotate_layer(src, deg, CLEAR_WHITE);
            const int nw = out.width(), nh = out.height();
            Layer expected(nw, nh, CLEAR_WHITE);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x) {
                    // Doubling the coordinates keeps pixel centres whole: on a canvas 4 wide, u
                    // runs through −3, −1, 1 and 3.
                    const std::int64_t u = 2 * x + 1 - nw, v = 2 * y + 1 - nh;
                    // The index is the number of quarter turns beyond 45 degrees. Each further one
                    // makes the old k the new j and the old j, negated, the new k.
                    const std::int64_t j[4] = {u + v, v - u, -u - v, u - v};
                    const std::int64_t k[4] = {v - u, -u - v, u - v, u + v};
                    const std::int64_t sx = exact_diagonal_floor(w, j[quarter]);
                    const std::int64_t sy = exact_diagonal_floor(h, k[quarter]);
                    // Samples outside the source leave the clear white that the expected layer was
                    // filled with.
                    if (sx >= 0 && sx < w && sy >= 0 && sy < h) expected.at(x, y) = src.at(int(sx), int(sy));
                }
            EXPECT_EQ(out, expected) << w << "x" << h << "@" << deg;
        }
    }
}

TEST(LayerRotation, DiagonalEdgeSamplesTakeThePixelPastTheEdge)
{
    // Each of the four samples of a turned 2 × 2 layer lies on an edge between
    // its pixels and takes the pixel right of or below it, never the black (0, 0).
    const Layer corner = from_art({"#o", "oo"});
    // At 45 degrees output pixel (1, 1) has u = v = −1, so it samples (0.29, 1): exactly on the
    // edge between the rows. Rounding that down to row 0 would show the black pixel.
    for (const double deg : {45.0, 135.0, 225.0, 315.0, -45.0, 405.0})
        EXPECT_EQ(layer_art(rotate_layer(corner, deg, CLEAR_WHITE)), "....\n.oo.\n.oo.\n....\n") << deg;
    EXPECT_EQ(layer_art(rotate_layer(from_art({"#oo#", "oo#o"}), 315, CLEAR_WHITE)),
              "......\n...#..\n..o#o.\n.#o#..\n..o...\n......\n");
}

TEST(LayerOps, NearestResizeSamplesPixelCentres)
{
    const Layer row = from_art({"#o."});
    // Three pixels drawn as two are sampled at 0.75 and 2.25, so the middle one is left out. Two
    // drawn as five are sampled at 0.2, 0.6, 1.0, 1.4 and 1.8, where 1.0 already belongs to the
    // second.
    EXPECT_EQ(layer_art(resize_nearest(row, 2, 1)), "#.\n");
    EXPECT_EQ(layer_art(resize_nearest(from_art({"#o"}), 5, 1)), "##ooo\n");
    EXPECT_EQ(layer_art(resize_nearest(from_art({"#", "o"}), 1, 3)), "#\no\no\n");
}

TEST(LayerOps, FlipsMirrorAboutTheLayerAxes)
{
    Layer l = from_art({"#o.", "..#"});
    flip_horizontal(l);
    EXPECT_EQ(layer_art(l), ".o#\n#..\n");
    // Flips work in place, so this one acts on the already mirrored layer and both together make a
    // half turn.
    flip_vertical(l);
    EXPECT_EQ(layer_art(l), "#..\n.o#\n");
}

TEST(LayerOps, CompositeBlendsSourceOverAndClips)
{
    RgbImage dst(4, 3, 255);
    Layer l(3, 3, Rgba{0, 0, 0, 128});
    // The opaque and the clear pixel lie in the row that is clipped away; a wrong offset into the
    // layer would bring them into the picture.
    l.at(0, 0) = OPAQUE_BLACK;
    l.at(1, 0) = CLEAR_BLACK;
    composite_over(dst, l, -1, -1);  // only the bottom-right 2 × 2 of the layer lands
    // With rounding this is (255 · 127 + 127) / 255 = 127.498, cut to 127.
    EXPECT_EQ(dst.pixel(0, 0)[0], 127);  // 255 · (1 − 128/255)
    EXPECT_EQ(dst.pixel(1, 1)[2], 127);
    EXPECT_EQ(dst.pixel(2, 0)[0], 255);
    EXPECT_EQ(dst.pixel(0, 2)[0], 255);

    RgbImage untouched(4, 3, 255);
    composite_over(untouched, Layer(2, 2, OPAQUE_BLACK), 4, 0);
    composite_over(untouched, Layer(2, 2, OPAQUE_BLACK), -2, -2);
    composite_over(untouched, Layer(2, 2, OPAQUE_BLACK), 1'000'000'000, -1'000'000'000);
    EXPECT_EQ(untouched, RgbImage(4, 3, 255));
}

TEST(LayerOps, BicubicKeepsSizeAndFlatAreas)
{
    RgbImage img(6, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) img.pixel(x, y)[1] = static_cast<std::uint8_t>(x < 3 ? 0 : 255);
    EXPECT_EQ(resize_bicubic(img, 6, 4), img);

    const RgbImage up = resize_bicubic(RgbImage(296, 128, 77), 380, 165);
    EXPECT_EQ(up, RgbImage(380, 165, 77));
    const RgbImage down = resize_bicubic(RgbImage(592, 256, 200), 296, 128);
    EXPECT_EQ(down, RgbImage(296, 128, 200));

    // The step lies between columns 2 and 3, out of reach of the outer output columns, as bicubic
    // sampling looks two source pixels each way; they keep exactly 0 and 255.
    const RgbImage edge = resize_bicubic(img, 12, 4);
    EXPECT_EQ(edge.pixel(0, 0)[1], 0);
    EXPECT_EQ(edge.pixel(11, 0)[1], 255);
}

TEST(LayerOps, OversizedRastersAreRefusedNotAllocated)
{
    // The pixel count here is 10^10, more than a 32-bit int holds, so the size check must not
    // multiply in int.
    EXPECT_THROW(Layer(100000, 100000), LumevaError);
    EXPECT_THROW(Layer(1'000'000'000, 1), LumevaError);
    EXPECT_THROW(Layer(0, 5), LumevaError);
    // The source has 36 million pixels; its turned canvas would be 8486 × 8486, about 72 million.
    EXPECT_THROW(rotate_layer(Layer(6000, 6000, OPAQUE_BLACK), 45, CLEAR_WHITE), LumevaError);
}
