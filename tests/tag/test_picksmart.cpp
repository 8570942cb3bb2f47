// SPDX-License-Identifier: GPL-3.0-or-later
// The tag frames and the transfer sequence, against the scripted PC/SC service.
#include "tag/fake_pcsc.h"
#include "tag/pcsc_client.h"
#include "tag/pcsc_error.h"
#include "tag/picksmart.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <sstream>

namespace lumeva {
namespace {

// Checks how a bitmap is cut into frames, wrapped into APDUs and sent inside one transaction, with
// a scripted service in place of a reader. The frame tests compare the bytes from picksmart_frame
// and frame_apdu directly. The transfer tests send through a connected client and then read the
// fake's transmitted APDUs, pauses and journal. A full bitmap of 4736 bytes is 74 chunks of 64, so
// with the header a complete send makes 75 transmits.
std::vector<std::uint8_t> _from_hex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

// Test bytes in which each 64-byte chunk of a full bitmap starts with a different value, so a
// swapped or repeated frame shows. i * 7 alone would repeat every 256 bytes; the added i / 256
// shifts each block by one, so p[0] is 0 and p[256] is 1793 cut to 8 bits, which is 1.
std::vector<std::uint8_t> _payload(std::size_t n)
{
    std::vector<std::uint8_t> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return p;
}

// A connected client on a fake with one reader holding a card.
struct Connected {
    FakePcsc fake;
    std::unique_ptr<PcscClient> client;
    Connected()
    {
        fake.readers = {{"Reader A"}};
        client = std::make_unique<PcscClient>(nullptr, fake.make_api(), fake.sleeper());
        client->connect("Reader A");
        // Drops the calls made by connecting, so that the journal holds only what the test itself
        // causes.
        fake.journal.clear();
    }
};

TEST(PicksmartFrame, HeaderFrameApduIsTheFixedByteSequence)
{
    const std::string header(PICKSMART_HEADER);
    const auto apdu = frame_apdu(picksmart_frame(std::vector<std::uint8_t>(header.begin(), header.end())));
    auto expected = _from_hex(
        "FF 00 00 00 43 A6 F0 FF 70 69 63 6B 73 6D 61 72 74 26 4D 3D 31 26 48 3D 31 32 38 26 57 3D 32 39 36 26 "
        "53 3D 31 26 43 3D 31");
    // The fill: 5 APDU bytes, 3 frame bytes and 33 bytes of header text make 41, and 31 zeros
    // bring it to 72. The length byte 0x43 is 67, the 3 frame bytes plus 64 of data.
    expected.resize(72, 0x00);
    EXPECT_EQ(apdu, expected);
}

TEST(PicksmartFrame, ChunkAtOffsetZeroFilledPastThePayloadEnd)
{
    const auto p = _payload(100);
    struct Case {
        std::size_t offset;
        std::size_t copied;
    };
    // Offset 36 ends exactly at the payload's last byte, 64 leaves 36 bytes and 99 leaves one.
    // From 100 on nothing is left, and the frame is still full-sized, with zeros only.
    for (const Case c : {Case{0, 64}, Case{36, 64}, Case{64, 36}, Case{99, 1}, Case{100, 0}, Case{500, 0}}) {
        SCOPED_TRACE(c.offset);
        const auto f = picksmart_frame(p, c.offset);
        ASSERT_EQ(f.size(), 67u);
        EXPECT_EQ(f[0], 0xA6);
        EXPECT_EQ(f[1], 0xF0);
        EXPECT_EQ(f[2], 0xFF);
        for (std::size_t i = 0; i < 64; ++i) {
            EXPECT_EQ(f[3 + i], i < c.copied ? p[c.offset + i] : 0x00) << "frame byte " << 3 + i;
        }
    }
}

TEST(PicksmartFrame, ApduRefusesMoreThan255DataBytes)
{
    EXPECT_EQ(frame_apdu(std::vector<std::uint8_t>(255)).size(), 260u);
    EXPECT_EQ(frame_apdu(std::vector<std::uint8_t>(255))[4], 0xFF);
    // The length travels in the single byte at index 4, so 255 is the largest count it can hold;
    // 256 is refused rather than wrapped to 0.
    EXPECT_THROW(frame_apdu(std::vector<std::uint8_t>(256)), LumevaError);
}

TEST(PicksmartTransfer, BitmapGoesOutAsHeaderAnd74FullFramesWithThePauses)
{
    Connected c;
    const auto bitmap = _payload(4736);
    c.client->send_picksmart_image(bitmap);

    ASSERT_EQ(c.fake.transmitted.size(), 75u);
    for (const auto& apdu : c.fake.transmitted) {
        ASSERT_EQ(apdu.size(), 72u);
        EXPECT_EQ(apdu[4], 0x43);
    }
    const std::string header(PICKSMART_HEADER);
    EXPECT_EQ(c.fake.transmitted[0], frame_apdu(picksmart_frame({header.begin(), header.end()})));
    std::vector<std::uint8_t> carried;
    for (std::size_t k = 1; k < 75; ++k) {
        // Skips the 5 APDU bytes and the 3 frame bytes, leaving the 64 of image data.
        carried.insert(carried.end(), c.fake.transmitted[k].begin() + 8, c.fake.transmitted[k].end());
    }
    EXPECT_EQ(carried, bitmap);

    // In one transaction: header, 0.2 s, then each frame followed by its 0.025 s,
    // and 1.0 s at the end.
    std::vector<std::string> expected = {"begin", "transmit", "sleep 0.2"};
    for (int k = 0; k < 74; ++k) {
        expected.push_back("transmit");
        expected.push_back("sleep 0.025");
    }
    expected.push_back("sleep 1");
    expected.push_back("end");
    EXPECT_EQ(c.fake.journal, expected);
    EXPECT_EQ(c.fake.open_transactions(), 0u);
    // 0.2 + 74 × 0.025 + 1.0 = 3.05. The tolerance takes up the rounding of many small additions.
    EXPECT_NEAR(c.fake.total_pause(), 3.05, 1e-9);
}

TEST(PicksmartTransfer, PayloadLengthsAndPacketDelays)
{
    struct Case {
        std::size_t bytes;
        double delay;
        std::size_t frames;
        std::size_t frame_pauses;
    };
    // Frames count the header: 100 bytes need two image frames, so three in all, and an empty
    // payload sends the header alone but keeps the pauses of 0.2 and 1.0. A delay of zero or less
    // makes no sleep call between frames, rather than a sleep of that length.
    for (const Case k : {Case{0, 0.025, 1, 0}, Case{100, 0.025, 3, 2}, Case{4736, 0.0, 75, 0},
                         Case{128, -1.0, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << k.bytes << " bytes, delay " << k.delay);
        Connected c;
        const auto payload = _payload(k.bytes);
        c.client->send_picksmart_image(payload, PICKSMART_HEADER, k.delay);
        ASSERT_EQ(c.fake.transmitted.size(), k.frames);
        std::vector<double> expected = {0.2};
        for (std::size_t i = 0; i < k.frame_pauses; ++i) expected.push_back(k.delay);
        expected.push_back(1.0);
        EXPECT_EQ(c.fake.pauses, expected);
        if (k.bytes == 100) {
            // The last frame holds the remaining 36 bytes, then zeros.
            const auto& last = c.fake.transmitted.back();
            EXPECT_TRUE(std::equal(payload.begin() + 64, payload.end(), last.begin() + 8));
            EXPECT_TRUE(std::all_of(last.begin() + 8 + 36, last.end(), [](std::uint8_t b) { return b == 0; }));
        }
    }
}

TEST(PicksmartTransfer, ErrorStatusAnswersDoNotStopTheTransfer)
{
    Connected c;
    // This transfer does not judge the status bytes; it is send_to_tag that ends on an answer
    // other than 90 00.
    c.fake.response = {0x6A, 0x82};
    c.client->send_picksmart_image(_payload(4736));
    EXPECT_EQ(c.fake.transmitted.size(), 75u);
    EXPECT_NEAR(c.fake.total_pause(), 3.05, 1e-9);
}

TEST(PicksmartTransfer, FailureAtImageFrameStopsAtOnceWithoutFurtherPauses)
{
    // The first, second, a middle and the last of the 74 image frames.
    for (std::size_t k : {0u, 1u, 40u, 73u}) {
        SCOPED_TRACE(k);
        Connected c;
        c.fake.fail_transmit_at = {{k + 1, pcsc_code::E_NOT_TRANSACTED}};  // call 0 is the header
        try {
            c.client->send_picksmart_image(_payload(4736));
            ADD_FAILURE() << "no failure";
        } catch (const PcscError& e) {
            EXPECT_EQ(e.code(), pcsc_code::E_NOT_TRANSACTED);
            EXPECT_STREQ(e.what(), "Die Übertragung zum Tag ist fehlgeschlagen (Transaction failed, 0x80100016)");
        }
        // The journal counts the failed call too: for k = 0 these are the header and frame 0.
        EXPECT_EQ(c.fake.count("transmit"), k + 2);  // header, frames 0 … k
        // Only frames that went through are followed by their pause, and the closing 1.0 is left
        // out as well: k = 40 gives 0.2 and then 40 times 0.025.
        std::vector<double> expected = {0.2};
        for (std::size_t i = 0; i < k; ++i) expected.push_back(0.025);
        EXPECT_EQ(c.fake.pauses, expected);
        // The failed frame is the last call before the transaction ends.
        ASSERT_GE(c.fake.journal.size(), 2u);
        EXPECT_EQ(c.fake.journal[c.fake.journal.size() - 2], "transmit");
        EXPECT_EQ(c.fake.journal.back(), "end");
        EXPECT_EQ(c.fake.open_transactions(), 0u);
    }
}

TEST(PicksmartTransfer, SecondSenderDuringATransferIsRefusedAndInterleavesNothing)
{
    // Sender B starts while A waits after its header (B runs inside A's pause).
    FakePcsc fake;
    fake.readers = {{"Reader A"}};
    // Declared ahead of a because a's sleep function refers to it; it is filled in before a first
    // sleeps.
    std::unique_ptr<PcscClient> b;
    std::string b_failure;
    bool b_tried = false;
    PcscClient a(nullptr, fake.make_api(), [&](double) {
        // Only the first pause of a lets b try. Without this, b would try again in every later
        // pause, also after the header.
        if (b_tried) return;
        b_tried = true;
        try {
            b->send_picksmart_image(_payload(4736));
        } catch (const LumevaError& e) {
            b_failure = e.what();
        }
    });
    b = std::make_unique<PcscClient>(nullptr, fake.make_api(), [](double) {});
    a.connect("Reader A");
    b->connect("Reader A");
    std::vector<std::uint8_t> a_bitmap(4736, 0xA5);
    a.send_picksmart_image(a_bitmap);

    EXPECT_EQ(b_failure, "Tag belegt: ein anderer Sendevorgang läuft gerade (Sharing violation, 0x8010000B)");
    ASSERT_EQ(fake.transmitted.size(), 75u);
    // Index 8 is the first image byte of a frame, so one frame of b among these would show.
    for (std::size_t k = 1; k < 75; ++k) EXPECT_EQ(fake.transmitted[k][8], 0xA5) << "frame " << k;
    EXPECT_EQ(fake.open_transactions(), 0u);

    // Once A is done, B's transfer goes through whole.
    b->send_picksmart_image(_payload(4736));
    ASSERT_EQ(fake.transmitted.size(), 150u);
    // Index 75 is the header of b, so 76 is its first image frame.
    EXPECT_EQ(fake.transmitted[76], frame_apdu(picksmart_frame(_payload(4736), 0)));
}

TEST(PicksmartTransfer, TransactionFailuresAtBeginAndEnd)
{
    struct Case {
        std::optional<PcscResult> begin_failure;
        std::optional<PcscResult> end_failure;
        std::string raised;  // empty: the transfer succeeds
    };
    const std::vector<Case> cases = {
        {pcsc_code::W_REMOVED_CARD, std::nullopt, "Der Tag wurde vom Reader genommen (Card was removed, 0x80100069)"},
        {pcsc_code::E_SHARING_VIOLATION, std::nullopt,
         "Tag belegt: ein anderer Sendevorgang läuft gerade (Sharing violation, 0x8010000B)"},
        // The picture has arrived whole; a failing end changes nothing.
        {std::nullopt, pcsc_code::E_NOT_TRANSACTED, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.raised);
        Connected c;
        if (k.begin_failure) c.fake.begin_results = {*k.begin_failure};
        c.fake.end_failure = k.end_failure;
        std::string raised;
        try {
            c.client->send_picksmart_image(_payload(4736));
        } catch (const PcscError& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, k.raised);
        EXPECT_EQ(c.fake.transmitted.size(), k.begin_failure ? 0u : 75u);
        if (k.begin_failure) {
            // Not even the header's 0.2 is waited when the transaction cannot begin.
            EXPECT_TRUE(c.fake.pauses.empty());
        }
        EXPECT_EQ(c.fake.open_transactions(), 0u);
        // A failed transfer leaves the connection open; closing it is up to the caller.
        EXPECT_TRUE(c.client->connected());
    }
}

TEST(PicksmartTransfer, NonAsciiHeaderFailsBeforeAnyFrame)
{
    Connected c;
    EXPECT_THROW(c.client->send_picksmart_image(_payload(64), "picksmart&M=1&H=128&W=296&S=1&C=\xC3\xA4"),
                 LumevaError);
    // The two bytes C3 A4 are outside ASCII. An empty journal shows that the header is checked
    // before the transaction begins, so there is nothing to undo.
    EXPECT_TRUE(c.fake.journal.empty());
}

TEST(PicksmartTransfer, TransmitSplitsStatusWordsAndNeedsAConnection)
{
    Connected c;
    // The last two bytes are the status; what stands before them is data.
    c.fake.response = {0x01, 0x02, 0x63, 0x00};
    const TransmitResult r = c.client->te({0xA6, 0xF0, 0xFF});
    EXPECT_EQ(r.data, (std::vector<std::uint8_t>{0x01, 0x02}));
    EXPECT_EQ(r.sw1, 0x63);
    EXPECT_EQ(r.sw2, 0x00);
    // The length byte is 3 and no zeros follow: filling up to 64 bytes is the work of
    // picksmart_frame, not of the APDU wrapping.
    EXPECT_EQ(c.fake.transmitted.back(), (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 3, 0xA6, 0xF0, 0xFF}));

    c.client->disconnect();
    c.fake.journal.clear();
    EXPECT_THROW(c.client->send_picksmart_image(_payload(64)), LumevaError);
    EXPECT_EQ(c.fake.count("transmit"), 0u);
}

}  // namespace
}  // namespace lumeva
