// SPDX-License-Identifier: GPL-3.0-or-later
// The fast bicubic scaling and tag bitmap against their plain double-precision
// forms: every byte must match, on every size path and on content that drives
// the kernel's overshoot into the clamping.
#include "reference_pixels.h"
#include "vector_units.h"
#include "render/layer_ops.h"
#include "render/tag_bitmap.h"
#include "render/vector_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace lumeva;
using lumeva::test::for_each_vector_unit;

namespace {

using Fill = std::function<void(RgbImage&, std::mt19937&)>;

// The name goes into the failure message; the fill writes over an image that already has its size.
// Fills that need no randomness leave the generator unnamed.
struct Content {
    const char* name;
    Fill fill;
};

// i counts pixels, not bytes: pixel 5 owns bytes 15, 16 and 17.
void set_grey(RgbImage& img, std::size_t i, std::uint8_t v)
{
    img.px[3 * i] = img.px[3 * i + 1] = img.px[3 * i + 2] = v;
}

const std::vector<Content>& contents()
{
    static const std::vector<Content> all = {
        {"random RGB", [](RgbImage& img, std::mt19937& rng) { for (auto& b : img.px) b = static_cast<std::uint8_t>(rng()); }},
        {"random grey",
         [](RgbImage& img, std::mt19937& rng) {
             for (std::size_t i = 0; i < img.px.size() / 3; ++i) set_grey(img, i, static_cast<std::uint8_t>(rng()));
         }},
        // 0 next to 255 in both directions: the negative lobes overshoot below 0
        // and above 255.
        {"grey checkerboard",
         [](RgbImage& img, std::mt19937&) {
             for (int y = 0; y < img.height; ++y)
                 for (int x = 0; x < img.width; ++x) set_grey(img, std::size_t(y) * img.width + x, (x + y) % 2 ? 255 : 0);
         }},
        {"isolated extremes",
         [](RgbImage& img, std::mt19937& rng) {
             // Values close to both ends everywhere, then the ends themselves at every seventh
             // pixel. The second loop has to come last, as it overwrites what the first one put
             // there.
             for (std::size_t i = 0; i < img.px.size() / 3; ++i) set_grey(img, i, rng() % 2 ? 250 : 3);
             for (std::size_t i = 0; i < img.px.size() / 3; i += 7) set_grey(img, i, rng() % 2 ? 255 : 0);
         }},
        {"channels at 0 or 255", [](RgbImage& img, std::mt19937& rng) { for (auto& b : img.px) b = rng() % 2 ? 255 : 0; }},
        {"grey but one pixel",
         [](RgbImage& img, std::mt19937& rng) {
             for (std::size_t i = 0; i < img.px.size() / 3; ++i) set_grey(img, i, static_cast<std::uint8_t>(rng()));
             // Dividing by 3 and multiplying again rounds the middle down to the start of a pixel,
             // and + 1 picks its second channel: 296 × 128 has 113664 bytes, which gives byte
             // 56833. Flipping the lowest bit changes the value by exactly one, so this pixel is
             // sure not to be grey, even in a 1 × 1 picture.
             img.px[img.px.size() / 2 / 3 * 3 + 1] ^= 1;
         }},
        {"flat", [](RgbImage& img, std::mt19937&) { std::fill(img.px.begin(), img.px.end(), 77); }},
    };
    return all;
}

// The same size, content and seed give the same bytes on each run, as the standard fixes the
// output of std::mt19937, so a reported failure can be repeated.
RgbImage picture(int w, int h, const Content& c, unsigned seed)
{
    RgbImage img(w, h);
    std::mt19937 rng(seed);
    c.fill(img, rng);
    return img;
}

}  // namespace

TEST(PixelEquivalence, BicubicMatchesTheDoubleFormOnEverySizePath)
{
    struct Size {
        int w, h, new_w, new_h;
    };
    // Both axes growing, both shrinking, one of each, and one or both unchanged.
    const Size sizes[] = {
        {1, 1, 1, 1},      {1, 1, 3, 2},      {2, 3, 5, 7},     {2, 3, 1, 1},      {3, 3, 296, 128},
        {296, 128, 380, 165},  // the preview
        {128, 296, 165, 380},  {380, 165, 296, 128}, {592, 256, 296, 128}, {297, 129, 296, 128},
        {295, 127, 296, 128},  {296, 128, 37, 16},   {1000, 10, 296, 128}, {7, 300, 296, 128},
        {1, 50, 1, 7},         {50, 1, 300, 1},      {296, 128, 296, 129},
    };
    // Counts on across sizes and contents, so no two pictures of this test share a seed; a size
    // added in the middle shifts the seeds of those after it.
    unsigned seed = 1;
    for (const Size& s : sizes) {
        for (const Content& c : contents()) {
            const RgbImage src = picture(s.w, s.h, c, seed++);
            const RgbImage want = test::reference_resize_bicubic(src, s.new_w, s.new_h);
            for_each_vector_unit([&] {
                const RgbImage got = resize_bicubic(src, s.new_w, s.new_h);
                // The byte loop below runs to the size of want and indexes got with it, so the
                // dimensions must agree first. A failing ASSERT leaves just this lambda, not the
                // test body.
                ASSERT_EQ(got.width, want.width);
                ASSERT_EQ(got.height, want.height);
                // diffs++ is reached only on a mismatch, because && stops before it otherwise, so
                // first keeps the earliest wrong byte and one message covers the whole picture.
                std::size_t diffs = 0, first = 0;
                for (std::size_t i = 0; i < want.px.size(); ++i)
                    if (got.px[i] != want.px[i] && diffs++ == 0) first = i;
                EXPECT_EQ(diffs, 0u) << s.w << "x" << s.h << " -> " << s.new_w << "x" << s.new_h << ", " << c.name
                                     << ", first at byte " << first;
            });
        }
    }
    const RgbImage empty;
    EXPECT_EQ(resize_bicubic(empty, 3, 2), test::reference_resize_bicubic(empty, 3, 2));
}

TEST(PixelEquivalence, IntegerLightTestMatchesTheDoubleLuminanceForAllColours)
{
    // 16.7 million combinations, so mismatches are added up and checked once at the end.
    std::size_t diffs = 0;
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned g = 0; g < 256; ++g)
            for (unsigned b = 0; b < 256; ++b) {
                // The weights add up to 1, so for greys the cut lies between 128 (not light) and
                // 129 (light).
                const bool want = 0.299 * r + 0.587 * g + 0.114 * b > 128.5;
                diffs += tag_pixel_light(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                         static_cast<std::uint8_t>(b)) != want;
            }
    EXPECT_EQ(diffs, 0u);
}

TEST(PixelEquivalence, TagBitmapMatchesTheDoubleForm)
{
    struct Size {
        int w, h;
    };
    // The tag's own size, and sizes that go through the scaling first.
    const Size sizes[] = {{296, 128}, {592, 256}, {380, 165}, {1, 1}, {128, 296}};
    unsigned seed = 100;
    for (const Size& s : sizes)
        for (const Content& c : contents()) {
            const RgbImage src = picture(s.w, s.h, c, seed++);
            const auto want = test::reference_image_to_dmn_bytes(src);
            for_each_vector_unit([&] { EXPECT_EQ(image_to_dmn_bytes(src), want) << s.w << "x" << s.h << ", " << c.name; });
        }
    // Every pixel on its own, light on dark and dark on light: bit order and position.
    for (const std::uint8_t ground : {std::uint8_t(0), std::uint8_t(255)})
        for (int y = 0; y < 128; y += 5)
            for (int x = 0; x < 296; x += 3) {
                // The steps of 3 and 5 are odd, so x and y each run through all eight remainders
                // modulo 8 and reach every bit position in a byte, whichever axis is packed.
                RgbImage img(296, 128, ground);
                img.pixel(x, y)[0] = img.pixel(x, y)[1] = img.pixel(x, y)[2] = static_cast<std::uint8_t>(255 - ground);
                ASSERT_EQ(image_to_dmn_bytes(img), test::reference_image_to_dmn_bytes(img)) << x << "," << y;
            }
}
