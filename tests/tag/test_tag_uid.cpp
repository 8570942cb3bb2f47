// SPDX-License-Identifier: GPL-3.0-or-later
// The tag's UID: the answer to GET DATA, typed UIDs, the virtual tag's answer, and
// the UID a send brings back.
#include "tag/fake_pcsc.h"
#include "tag/reader_selection.h"
#include "tag/send_progress.h"
#include "tag/tag_uid.h"
#include "tools/tag_receiver.h"

#include <gtest/gtest.h>

namespace lumeva {
namespace {

TEST(TagUid, AnswerToGetData)
{
    struct Case {
        std::vector<std::uint8_t> data;
        int sw1, sw2;
        TagUid uid;
    };
    const std::vector<Case> cases = {
        {{0x04, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}, 0x90, 0x00, "04A1B2C3D4E5F6"},
        {{0xDE, 0xAD, 0xBE, 0xEF}, 0x90, 0x00, "DEADBEEF"},
        {{}, 0x6A, 0x81, std::nullopt},       // function not supported
        {{}, 0x63, 0x00, std::nullopt},       // no information
        {{0x04, 0x01}, 0x62, 0x82, std::nullopt},
        {{}, 0x90, 0x00, std::nullopt},       // success without a UID
        {std::vector<std::uint8_t>(11, 0x01), 0x90, 0x00, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(uid_of_answer(c.data, c.sw1, c.sw2), c.uid) << hex_bytes(c.data);
    EXPECT_EQ(uid_text(std::nullopt), "ohne Kennung");
}

TEST(TagUid, TypedUids)
{
    const std::vector<std::pair<std::string, TagUid>> cases = {
        {"04a1b2", "04A1B2"}, {"04 A1 B2", "04A1B2"}, {"04:a1:b2", "04A1B2"}, {"", std::nullopt},
        {"04A", std::nullopt}, {"0 4", std::nullopt}, {"04G1", std::nullopt}, {std::string(22, '1'), std::nullopt},
    };
    for (const auto& [text, uid] : cases) EXPECT_EQ(parse_uid(text), uid) << text;
}

TEST(TagUid, VirtualTagAnswersGetDataBesideAPicture)
{
    TagReceiverOptions options;
    options.uid = {0x04, 0x10, 0xFF};
    TagReceiver tag(options);
    EXPECT_EQ(tag.on_apdu(GET_UID_APDU).response, (std::vector<std::uint8_t>{0x04, 0x10, 0xFF, 0x90, 0x00}));
    // A GET DATA between the frames leaves the picture whole.
    const std::vector<std::uint8_t> bitmap(PICKSMART_IMAGE_BYTES, 0x3C);
    const std::vector<std::uint8_t> header(PICKSMART_HEADER.begin(), PICKSMART_HEADER.end());
    tag.on_apdu(frame_apdu(picksmart_frame(header)));
    bool complete = false;
    for (std::size_t offset = 0; offset < bitmap.size(); offset += PICKSMART_CHUNK_BYTES) {
        if (offset == 640) tag.on_apdu(GET_UID_APDU);
        complete = tag.on_apdu(frame_apdu(picksmart_frame(bitmap, offset))).picture_complete;
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(tag.bitmap(), bitmap);
    // Without a UID the tag answers as a reader that cannot tell one.
    TagReceiver plain;
    EXPECT_EQ(plain.on_apdu(GET_UID_APDU).response, (std::vector<std::uint8_t>{0x6A, 0x81}));
}

TEST(TagUid, CountedUidsCarry)
{
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(counted_uid({0x04, 0x10}, 1), (Bytes{0x04, 0x10}));
    EXPECT_EQ(counted_uid({0x04, 0x10}, 3), (Bytes{0x04, 0x12}));
    EXPECT_EQ(counted_uid({0x04, 0xFF}, 2), (Bytes{0x05, 0x00}));
    EXPECT_EQ(counted_uid({0xFF, 0xFF}, 2), (Bytes{0x00, 0x00}));
}

TEST(TagUid, SendBringsTheUidBackAndNamesItWhenDone)
{
    FakePcsc fake;
    fake.readers = {{"Reader A", true}};
    PcscClient client(nullptr, fake.make_api(), fake.sleeper());
    ReaderSelection selection({"Reader A"}, "Reader A");
    const std::vector<std::uint8_t> bitmap(PICKSMART_IMAGE_BYTES, 0xFF);
    EXPECT_EQ(send_to_tag(client, selection, bitmap), std::nullopt);
    fake.uids["Reader A"] = {0x04, 0xA1};
    EXPECT_EQ(send_to_tag(client, selection, bitmap), "04A1");
    client.disconnect();
    // GET DATA is no frame: the transfers carried 75 frames each.
    EXPECT_EQ(fake.transmitted.size(), 150u);
    EXPECT_EQ(sent_text("Reader A", 3.71, std::string("04A1")), "Gesendet an Tag 04A1 auf Reader A (3,7 s)");
    EXPECT_EQ(sent_text("Reader A", 3.71), "Gesendet an Reader A (3,7 s)");
}

}  // namespace
}  // namespace lumeva
