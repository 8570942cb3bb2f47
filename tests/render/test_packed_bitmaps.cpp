// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/display.h"
#include "render/packed_bitmaps.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <gtest/gtest.h>

#include <random>

using namespace lumeva;

TEST(PackedBitmaps, GiveBackWhatWasPutAndKeepLittle)
{
    // A tag's picture with a black band, and one of noise that does not pack.
    RgbImage band(DISPLAY_W, DISPLAY_H, 255);
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < DISPLAY_W; ++x) band.pixel(x, y)[0] = band.pixel(x, y)[1] = band.pixel(x, y)[2] = 0;
    const std::vector<std::uint8_t> plain = image_to_dmn_bytes(band);
    std::vector<std::uint8_t> noise(TAG_BITMAP_BYTES);
    std::mt19937 rng(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());

    PackedBitmaps kept;
    kept.put(3, plain);
    kept.put(9, noise);
    kept.put(4, {});
    EXPECT_EQ(kept.get(3), plain);
    EXPECT_EQ(kept.get(9), noise);
    EXPECT_EQ(kept.get(4), std::vector<std::uint8_t>{});
    EXPECT_EQ(kept.get(5), std::nullopt);
    // The banded picture takes a few dozen bytes of the noise's thousands.
    kept.drop(9);
    EXPECT_EQ(kept.get(9), std::nullopt);
    EXPECT_LT(kept.bytes(), TAG_BITMAP_BYTES / 20);
    // Put again, a row holds the newer bitmap.
    kept.put(3, noise);
    EXPECT_EQ(kept.get(3), noise);
}
