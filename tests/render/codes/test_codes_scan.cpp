// SPDX-License-Identifier: GPL-3.0-or-later
// Our QR codes and barcodes are only right if an independent decoder reads what
// we drew: every case is rendered through render_object and read back with ZBar,
// from the layer alone and from the composed 296 × 128 picture.
#include "zbar_reader.h"

#include "model/object_store.h"
#include "render/render_object.h"
#include "render/barcode_renderer.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace lumeva;
using lumeva::testing::zbar_read;

namespace {

struct ScanCase {
    const char* name;
    const char* type;          // "qr" or "barcode"
    const char* barcode_type;  // for barcodes
    std::string content;
    std::optional<double> width, height;  // none: the encoder raster's own size
    std::string expected;      // what the decoder must return
    const char* zbar_type;
    bool fits_display;         // also read from the composed picture
    double rotation = 0;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

LayoutObject object_of(const ScanCase& c)
{
    LayoutObject obj;
    obj.id = "0000abcd";
    obj.type = *parse_kind_word(c.type);
    obj.content = c.content;
    obj.width = c.width;
    obj.height = c.height;
    obj.background = Colour::white;
    obj.x = 4;
    obj.y = 4;
    obj.rotation = c.rotation;
    if (std::string(c.type) == "barcode") {
        obj.barcode_type = barcode_type_of_key(c.barcode_type).value();
        obj.text_size = 12;
        obj.show_text = true;
    }
    return obj;
}

// 300 characters (not bytes) of mixed text with umlauts.
std::string three_hundred_characters()
{
    const std::string words = "Lumeva E-Paper Etikett Größe 296x128 Übertragung NFC ";
    std::string s;
    std::size_t i = 0;
    for (int chars = 0; chars < 300; ++chars) {
        // One whole character: its first byte and any continuation bytes.
        do {
            s += words[i];
            i = (i + 1) % words.size();
        } while ((static_cast<unsigned char>(words[i]) & 0xC0) == 0x80);
    }
    return s;
}

const std::string LONG_TEXT = three_hundred_characters();

const ScanCase CASES[] = {
    {"QrNewObject", "qr", "", "https://", 70.0, 70.0, "https://", "QR-Code", true},
    {"QrUmlauts", "qr", "", "Grüße aus Köln: ÄÖÜ äöü ß", 110.0, 110.0, "Grüße aus Köln: ÄÖÜ äöü ß", "QR-Code", true},
    {"QrDigitsOnly", "qr", "", "0123456789012345678901234567890123456789", 100.0, 100.0,
     "0123456789012345678901234567890123456789", "QR-Code", true},
    {"Qr300Characters", "qr", "", LONG_TEXT, std::nullopt, std::nullopt, LONG_TEXT, "QR-Code", false},
    {"Qr300CharactersOnTheTag", "qr", "", LONG_TEXT, 120.0, 120.0, LONG_TEXT, "QR-Code", true},
    {"QrStretchedAndTurned", "qr", "", "https://example.org/tag", 90.0, 80.0, "https://example.org/tag", "QR-Code",
     true, 90},
    // The new object's content, width and height: 1-pixel modules.
    {"Code128NewObject", "barcode", "code128", "123456789012", 140.0, 80.0, "123456789012", "CODE-128", true},
    {"Code128Text", "barcode", "code128", "Lumeva-42", 250.0, 70.0, "Lumeva-42", "CODE-128", true},
    {"Code128Raster", "barcode", "code128", "Lumeva-42", std::nullopt, std::nullopt, "Lumeva-42", "CODE-128", false},
    {"Code39", "barcode", "code39", "CODE39 TEST", 280.0, 70.0, "CODE39 TEST", "CODE-39", true},
    {"Ean13", "barcode", "ean13", "123456789012", 200.0, 70.0, "1234567890128", "EAN-13", true},
    {"Ean13WithItsTypedCheckDigit", "barcode", "ean13", "4006381333931", 200.0, 70.0, "4006381333931", "EAN-13",
     true},
    {"Ean8", "barcode", "ean8", "1234567", 150.0, 60.0, "12345670", "EAN-8", true},
    {"Itf", "barcode", "itf", "12345678", 160.0, 60.0, "12345678", "I2/5", true},
    {"ItfFromOtherDigits", "barcode", "itf", "١٢٣٤٥٦", 160.0, 60.0, "123456", "I2/5", true},
    {"BarcodeTurned", "barcode", "ean13", "590123412345", 214.0, 90.0, "5901234123457", "EAN-13", false, 90},
};

class CodesScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CodesScan, ZbarReadsTheContent)
{
    const ScanCase& c = GetParam();
    const LayoutObject obj = object_of(c);
    const auto rendered = render_object(obj);
    ASSERT_TRUE(rendered.has_value());

    const auto from_layer = zbar_read(rendered->layer);
    ASSERT_EQ(from_layer.size(), 1u) << "layer " << rendered->layer.width() << "x" << rendered->layer.height();
    EXPECT_EQ(from_layer[0].type, c.zbar_type);
    EXPECT_EQ(from_layer[0].data, c.expected);

    if (!c.fits_display) return;
    ASSERT_LE(rendered->box.x2, 296);
    ASSERT_LE(rendered->box.y2, 128);
    ObjectStore store;
    store.add_front(obj);
    const auto from_picture = zbar_read(compose_scene(store));
    ASSERT_EQ(from_picture.size(), 1u);
    EXPECT_EQ(from_picture[0].type, c.zbar_type);
    EXPECT_EQ(from_picture[0].data, c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllSymbologies, CodesScan, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The tag's picture: each pixel black or white as the tag bitmap has it.
RgbImage tag_picture(const RgbImage& composed)
{
    const std::vector<std::uint8_t> bits = image_to_dmn_bytes(composed);
    RgbImage out(296, 128, 0);
    std::size_t k = 0;
    for (int x = 295; x >= 0; --x) {
        for (int y = 127; y >= 0; --y, ++k) {
            if ((bits[k >> 3] >> (7 - (k & 7))) & 1) std::fill_n(out.px.begin() + (std::size_t(y) * 296 + x) * 3, 3, 255);
        }
    }
    return out;
}

struct WidthSweep {
    const char* barcode_type;
    const char* content;
    int smallest;  // modules + both quiet zones: the narrowest box with 1 px per module
    const char* expected;
    const char* zbar_type;
};

// Every box width from the narrowest with whole 1 px modules to the display's
// width reads back from the tag's 1-bit picture: no width makes the bars lie.
TEST(CodesScan, EveryBoxWidthFromOnePixelPerModuleReadsOnTheTag)
{
    const WidthSweep sweeps[] = {
        {"code128", "123456789012", 121, "123456789012", "CODE-128"},
        {"code128", "LUMEVA-Etikett1", 220, "LUMEVA-Etikett1", "CODE-128"},  // 15 characters
        {"code39", "AB-12", 110, "AB-12", "CODE-39"},
        {"ean13", "400638133393", 109, "4006381333931", "EAN-13"},
        {"ean8", "9638507", 81, "96385074", "EAN-8"},
        {"itf", "12345678", 101, "12345678", "I2/5"},
    };
    for (const auto& s : sweeps) {
        for (int width = s.smallest; width <= 292; ++width) {
            LayoutObject obj;
            obj.id = "0000beef";
            obj.type = ObjectType::BARCODE;
            obj.barcode_type = barcode_type_of_key(s.barcode_type).value();
            obj.content = s.content;
            obj.width = width;
            obj.height = 60;
            obj.text_size = 12;
            obj.show_text = true;
            obj.background = Colour::white;
            obj.x = 2;
            obj.y = 30;
            if (width == s.smallest) {
                ASSERT_EQ(plan_barcode(obj)->module_px, 1) << s.barcode_type;
                obj.width = width - 1;
                ASSERT_EQ(plan_barcode(obj)->module_px, 0) << s.barcode_type << ": " << width << " is not the narrowest for "
                                                   << plan_barcode(obj)->symbol->modules.size() << " modules";
                obj.width = width;
            }
            ObjectStore store;
            store.add_front(obj);
            const auto read = zbar_read(tag_picture(compose_scene(store)));
            ASSERT_EQ(read.size(), 1u) << s.barcode_type << " width " << width;
            EXPECT_EQ(read[0].type, s.zbar_type);
            EXPECT_EQ(read[0].data, s.expected) << s.barcode_type << " width " << width;
        }
    }
}

// QR codes likewise, square boxes from 2 pixels per module to the display's
// height (with 1-pixel modules the decoder reads some sizes and not others).
// Modules stretched to 2 or 3 pixels at random failed at sides 68 and 77 here.
TEST(CodesScan, EveryQrSideFromTwoPixelsPerModuleReadsOnTheTag)
{
    struct QrSweep { const char* content; int smallest; };  // 2 × (modules + the quiet zone on each side)
    const QrSweep sweeps[] = {
        {"https://", 46},
        {"https://example.org/etikett", 62},
        {"Grüße aus Köln: ÄÖÜ äöü ß 0123456789", 70},
    };
    for (const auto& s : sweeps) {
        for (int side = s.smallest; side <= 126; ++side) {
            LayoutObject obj;
            obj.id = "0000c0de";
            obj.type = ObjectType::QR;
            obj.content = s.content;
            obj.width = side;
            obj.height = side;
            obj.background = Colour::white;
            obj.x = 2;
            obj.y = 0;
            ObjectStore store;
            store.add_front(obj);
            const auto read = zbar_read(tag_picture(compose_scene(store)));
            ASSERT_EQ(read.size(), 1u) << s.content << " side " << side;
            EXPECT_EQ(read[0].data, s.content) << side;
        }
    }
}

}  // namespace
