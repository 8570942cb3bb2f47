// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders on frames of our own rendered codes, as a camera sees them.
#include "camera_frames.h"

#include "camera/code_decoders.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <ostream>

using namespace lumeva;
using namespace lumeva::test;

namespace {

// Checks the way from a picture to a usable text and type. Each barcode case is rendered, placed
// in a camera picture and read by ZBar, then compared by text, symbology name and outline; the QR
// decoder gets the same treatment with its corners. Separate tests cover what follows the reading:
// mapping ZBar's names to the program's types and removing bytes that are not valid UTF-8.
struct SymbolCase {
    BarcodeType barcode_type;
    std::string content;
    double scale;
    std::string text;       // what ZBar reads
    std::string type_name;  // and as which symbology
};

// GoogleTest finds this by argument lookup and prints it for a failing case; otherwise it would
// dump the struct's bytes.
void PrintTo(const SymbolCase& c, std::ostream* os) { *os << barcode_type_key(c.barcode_type) << " " << c.content; }

class BarcodeFrames : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(BarcodeFrames, ZbarReadsOurSymbolFromACameraPicture)
{
    const SymbolCase& c = GetParam();
    const auto symbols = decode_barcode_symbols(camera_picture(barcode_object(c.barcode_type, c.content), c.scale));
    // Fatal, because the lines below index the first symbol. One exactly: the same bars must not
    // be read as a second symbology too.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].text, c.text);
    EXPECT_EQ(symbols[0].type_name, c.type_name);
    EXPECT_FALSE(symbols[0].points.empty());
}

// EAN contents go in without their check digit and come back with it: 400638133393 has the
// weighted sum 89, so 1 is appended. The other types come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, BarcodeFrames,
    ::testing::Values(SymbolCase{BarcodeType::ean13, "400638133393", 2.0, "4006381333931", "EAN13"},
                      SymbolCase{BarcodeType::ean8, "9638507", 2.0, "96385074", "EAN8"},
                      SymbolCase{BarcodeType::code128, "Lumeva-42 ok", 1.5, "Lumeva-42 ok", "CODE128"},
                      SymbolCase{BarcodeType::code39, "LUMEVA 39", 1.5, "LUMEVA 39", "CODE39"},
                      SymbolCase{BarcodeType::itf, "12345678", 2.0, "12345678", "I25"}),
    [](const auto& info) { return std::string(barcode_type_key(info.param.barcode_type)); });

TEST(QrDecoder, ReadsTextAndCornersOfOurQrCode)
{
    QrDecoder decoder;
    // Umlauts, × and the dash take several bytes each in UTF-8, so a wrong character set on either
    // side shows up here.
    const std::string text = "Größe 296×128 – Lumeva";
    const QrReading reading = decoder.detect_and_decode(camera_picture(qr_object(text), 2.0, {100, 60}));
    EXPECT_EQ(reading.text, text);
    ASSERT_EQ(reading.corners.size(), 4u);
    // The code sits at (100, 60) + paper margin, 240 × 240 frame pixels.
    const cv::Rect box = cv::boundingRect(reading.corners);
    EXPECT_GT(box.x, 100);
    EXPECT_GT(box.y, 60);
    // The limit is 100 + 2 × 144 + 2 = 390. Corners given in unscaled pixels would span only 120
    // and fail the width check below.
    EXPECT_LT(box.x + box.width, 100 + 2 * (120 + 24) + 2);
    EXPECT_GT(box.width, 150);
}

TEST(QrDecoder, EmptyDeskGivesNothing)
{
    QrDecoder decoder;
    const QrReading reading = decoder.detect_and_decode(blank_frame());
    EXPECT_TRUE(reading.text.empty());
    EXPECT_TRUE(reading.corners.empty());
    EXPECT_TRUE(decode_barcode_symbols(blank_frame()).empty());
}

TEST(BarcodeTypeMap, NamesOfTheFiveSymbologiesAndNothingElse)
{
    // The comparison is exact and case-sensitive: "ean13" maps to nothing. Interleaved 2 of 5 is
    // accepted under two names.
    const std::pair<const char*, std::optional<BarcodeType>> cases[] = {
        {"EAN13", BarcodeType::ean13}, {"EAN8", BarcodeType::ean8}, {"CODE128", BarcodeType::code128},
        {"CODE39", BarcodeType::code39}, {"I25", BarcodeType::itf}, {"INTERLEAVED 2 OF 5", BarcodeType::itf}, {"QRCODE", std::nullopt}, {"UPCA", std::nullopt},
        {"CODE93", std::nullopt}, {"", std::nullopt}, {"ean13", std::nullopt},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(barcode_type_for_symbol(name), type) << name;
    // These numbers lead to the names the map takes, as in 25 to "I25" to itf; an unknown number
    // gives an empty name, not an error.
    EXPECT_EQ(zbar_type_name(25), "I25");
    EXPECT_EQ(zbar_type_name(13), "EAN13");
    EXPECT_EQ(zbar_type_name(64), "QRCODE");
    EXPECT_EQ(zbar_type_name(999), "");
}

TEST(ValidUtf8Text, DropsOnlyTheInvalidBytes)
{
    // Some literals are split because a hex escape swallows every hex digit after it: "\x9Fe"
    // would be one escape. In the cut sequence, E2 announces three bytes but "A" cannot continue
    // it, so E2 and 82 go and "A" stays.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e"},  // valid umlauts stay
        {"a\xFF" "b", "ab"},                                   // a byte that never occurs
        {"\xE2\x82" "A", "A"},                                 // a cut sequence
        {"\xC0\xAF", ""},                                       // overlong
        {"\xED\xA0\x80x", "x"},                                 // a surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},               // outside the BMP
        {"\x80\x80", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(valid_utf8_text(in), out);
}

}  // namespace
