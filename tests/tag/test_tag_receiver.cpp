// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual tag's reassembly of a picture from the frames it receives.
#include "render/tag_bitmap.h"
#include "tag/picksmart.h"
#include "tools/tag_receiver.h"

#include <gtest/gtest.h>

#include <string>

namespace lumeva {
namespace {

std::vector<std::uint8_t> _apdu(const std::vector<std::uint8_t>& payload, std::size_t offset = 0)
{
    return frame_apdu(picksmart_frame(payload, offset));
}

std::vector<std::uint8_t> _header(std::string_view text = PICKSMART_HEADER)
{
    return _apdu(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A picture with structure in both directions, so a mirrored or turned unpacking shows.
RgbImage _picture()
{
    RgbImage img(296, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 296; ++x) {
            const bool dark = (x < 40 && y < 20) || ((x * 3 + y * 5) % 17 == 0) || (x == 295) || (y == 127 && x < 10);
            if (dark) std::fill_n(img.pixel(x, y), 3, std::uint8_t{0});
        }
    }
    return img;
}

TEST(TagReceiver, RebuildsThePictureTheTagShows)
{
    const RgbImage picture = _picture();
    const auto bitmap = image_to_dmn_bytes(picture);
    TagReceiver r;
    EXPECT_FALSE(r.on_apdu(_header()).picture_complete);
    for (std::size_t k = 0; k < 74; ++k) {
        const auto out = r.on_apdu(_apdu(bitmap, k * 64));
        EXPECT_EQ(out.response, (std::vector<std::uint8_t>{0x90, 0x00}));
        EXPECT_EQ(out.picture_complete, k == 73);
    }
    EXPECT_EQ(r.bitmap(), bitmap);
    EXPECT_EQ(tag_picture(r.bitmap(), r.width(), r.height()), picture);
}

TEST(TagReceiver, FramesWithoutHeaderOrAfterPowerLossMakeNoPicture)
{
    const std::vector<std::uint8_t> bitmap(4736, 0x00);
    TagReceiver r;
    for (std::size_t k = 0; k < 74; ++k) EXPECT_FALSE(r.on_apdu(_apdu(bitmap, k * 64)).picture_complete);
    r.on_apdu(_header());
    for (std::size_t k = 0; k < 10; ++k) r.on_apdu(_apdu(bitmap, k * 64));
    r.power_lost();
    for (std::size_t k = 10; k < 74; ++k) EXPECT_FALSE(r.on_apdu(_apdu(bitmap, k * 64)).picture_complete);
    EXPECT_EQ(r.pictures_received(), 0u);
    // Anything that is not a frame is answered all the same.
    EXPECT_EQ(r.on_apdu({0x00, 0xA4, 0x04, 0x00}).response, (std::vector<std::uint8_t>{0x90, 0x00}));
}

TEST(TagReceiver, HeaderSizeFieldsSetThePictureSize)
{
    TagReceiver r;
    r.on_apdu(_header("picksmart&M=1&H=8&W=3&S=1&C=1"));
    const auto out = r.on_apdu(_apdu({0xFF, 0x00, 0x0F}));
    EXPECT_TRUE(out.picture_complete);
    EXPECT_EQ(r.bitmap(), (std::vector<std::uint8_t>{0xFF, 0x00, 0x0F}));
    const RgbImage img = tag_picture(r.bitmap(), r.width(), r.height());
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 8);
    EXPECT_EQ(img.pixel(2, 0)[0], 255);  // byte 0: right column, all white
    EXPECT_EQ(img.pixel(1, 7)[0], 0);    // byte 1: middle column, all black
    EXPECT_EQ(img.pixel(0, 7)[0], 0);    // byte 2: 0x0F, bottom row first
    EXPECT_EQ(img.pixel(0, 0)[0], 255);
}

TEST(TagReceiver, ErrorStatusAndVanishingBeforeAnImageFrame)
{
    TagReceiver r({0x6A, 0x82, 3});
    const auto header = r.on_apdu(_header());
    EXPECT_EQ(header.response, (std::vector<std::uint8_t>{0x6A, 0x82}));
    EXPECT_FALSE(header.vanish_after_reply);
    const std::vector<std::uint8_t> bitmap(4736, 0x55);
    // Frames 0 and 1 are answered; after answering frame 2, frame 3 finds the tag gone.
    for (std::size_t k = 0; k < 2; ++k) EXPECT_FALSE(r.on_apdu(_apdu(bitmap, k * 64)).vanish_after_reply);
    EXPECT_TRUE(r.on_apdu(_apdu(bitmap, 2 * 64)).vanish_after_reply);

    TagReceiver at_zero({0x90, 0x00, 0});
    EXPECT_TRUE(at_zero.on_apdu(_header()).vanish_after_reply);
}

}  // namespace
}  // namespace lumeva
