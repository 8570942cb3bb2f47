// SPDX-License-Identifier: GPL-3.0-or-later
// The readability verdict against a scanner: a table of codes of every type,
// size, turn and place, each verdict compared with ZBar reading the tag's 1-bit
// picture enlarged 2, 3 and 4 times (nearest), as a camera sees the tag.
#include "check/code_check.h"
#include "check/code_reader.h"
#include "model/display.h"
#include "render/barcode_renderer.h"
#include "render/qr_encoder.h"
#include "render/qr_renderer.h"
#include "render/render_object.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <gtest/gtest.h>
#include <zbar.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace lumeva;
using namespace zbar;

namespace {

struct Code {
    const char* type;          // "qr" or a barcode type
    const char* content;       // as typed
    const char* reads;         // what a scanner must read
    zbar_symbol_type_t symbol;
};

const Code CODES[] = {
    {"qr", "https://", "https://", ZBAR_QRCODE},
    {"qr", "https://example.org/etikett", "https://example.org/etikett", ZBAR_QRCODE},
    {"qr", "Preis 4,99 EUR", "Preis 4,99 EUR", ZBAR_QRCODE},
    {"code128", "123456789012", "123456789012", ZBAR_CODE128},
    {"code128", "AB-12", "AB-12", ZBAR_CODE128},
    {"code128", "Lumeva 7", "Lumeva 7", ZBAR_CODE128},
    {"code39", "AB-12", "AB-12", ZBAR_CODE39},
    {"code39", "LUMEVA", "LUMEVA", ZBAR_CODE39},
    {"ean13", "400638133393", "4006381333931", ZBAR_EAN13},
    {"ean13", "123456789012", "1234567890128", ZBAR_EAN13},
    {"ean8", "7518086", "75180867", ZBAR_EAN8},
    {"ean8", "1234567", "12345670", ZBAR_EAN8},
    {"itf", "12345678", "12345678", ZBAR_I25},
    {"itf", "123456", "123456", ZBAR_I25},
    {"itf", "12", "12", ZBAR_I25},
};

// ZBar on the whole 1-bit tag picture, each pixel enlarged scale × scale; only
// the code's own symbology is switched on. An inverted code is read from the
// picture's negative, as phone scanners read light codes on dark.
bool scanner_reads(const RgbImage& picture, int scale, const Code& code, bool inverted)
{
    const int w = DISPLAY_W * scale;
    const int h = DISPLAY_H * scale;
    std::vector<unsigned char> grey(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = picture.pixel(x / scale, y / scale);
            grey[static_cast<std::size_t>(y) * w + x] = tag_pixel_light(p[0], p[1], p[2]) != inverted ? 255 : 0;
        }
    }
    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(zbar_image_scanner_create(),
                                                                                 zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), code.symbol, ZBAR_CFG_ENABLE, 1);
    if (code.symbol == ZBAR_QRCODE) zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    if (code.symbol == ZBAR_I25) zbar_image_scanner_set_config(scanner.get(), ZBAR_I25, ZBAR_CFG_MIN_LEN, 2);
    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> image(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return false;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image.get()); s; s = zbar_symbol_next(s)) {
        if (zbar_symbol_get_type(s) == code.symbol &&
            std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s)) == code.reads)
            return true;
    }
    return false;
}

struct Place {
    const char* name;
    // Where the drawn box goes: centred, or this far past the right edge
    // (negative: inside) with the box's right end as reference.
    bool centred;
    int right_overhang;
};

struct Variant {
    LayoutObject obj;
    Place place;
    bool black_behind = false;  // a black rect under the whole box (for a clear inverted code)
};

LayoutObject make_code(const Code& c, int width, int height, double rotation)
{
    LayoutObject obj;
    obj.id = "0000c0de";
    const bool qr = std::string(c.type) == "qr";
    obj.type = qr ? ObjectType::QR : ObjectType::BARCODE;
    obj.content = c.content;
    obj.width = width;
    obj.height = height;
    obj.rotation = rotation;
    obj.background = Colour::white;
    obj.invert = false;
    if (!qr) {
        obj.barcode_type = barcode_type_of_key(c.type).value();
        obj.text_size = 10;
        obj.show_text = height >= 40;
    }
    return obj;
}

LayoutObject black_rect(const DrawnBox& box)
{
    LayoutObject rect;
    rect.id = "0000b1ac";
    rect.type = ObjectType::RECT;
    rect.x = box.x1 - 12;
    rect.y = box.y1 - 12;
    rect.width = box.x2 - box.x1 + 24;
    rect.height = box.y2 - box.y1 + 24;
    rect.fill = Colour::black;
    rect.stroke = Colour::black;
    rect.stroke_width = 1;
    return rect;
}

// Moves obj so that its drawn box lands where the place says.
bool place(LayoutObject& obj, const Place& where)
{
    obj.x = 0;
    obj.y = 0;
    const auto r = render_object(obj);
    if (!r) return false;
    const int bw = r->box.x2 - r->box.x1;
    const int bh = r->box.y2 - r->box.y1;
    const int x1 = where.centred ? (DISPLAY_W - bw) / 2 : DISPLAY_W + where.right_overhang - bw;
    const int y1 = (DISPLAY_H - bh) / 2;
    obj.x = x1 - r->box.x1;
    obj.y = y1 - r->box.y1;
    return true;
}

std::vector<Variant> table()
{
    const double turns[] = {0, 90, 180, 270, 15, 30, 45};
    const Place centred{"centred", true, 0};
    std::vector<Variant> out;
    for (const Code& c : CODES) {
        const bool qr = std::string(c.type) == "qr";
        // The box widths around the narrowest whole-pixel drawing: the symbol's
        // modules and its quiet zones.
        LayoutObject probe = make_code(c, 1, 1, 0);
        int span = 0;
        if (qr) {
            span = cached_qr_symbol(c.content)->modules + 2 * QR_QUIET_MODULES;
        } else {
            const auto plan = plan_barcode(probe);
            if (!plan) continue;
            span = int(plan->symbol->modules.size()) + 2 * barcode_quiet_modules(plan->symbology);
        }
        const int widths[] = {span - 3, span - 1, span, span + 4, 2 * span - 1, 2 * span, 3 * span};
        int k = 0;
        for (const int w : widths) {
            if (w < 20 || w > 300) continue;
            for (const double turn : turns) {
                const int h = qr ? w : (k++ % 2 ? 60 : 30);
                Variant v{make_code(c, w, h, turn), centred};
                out.push_back(v);
            }
        }
        // Near the right edge: the box just inside, its margin gone, its quiet zone cut.
        for (const int over : {-1, 0, qr ? 3 : 6, qr ? 8 : 16}) {
            const int w = qr ? std::max(span * 3, 40) : 2 * span;
            Variant v{make_code(c, w, qr ? w : 60, 0), Place{"edge", false, over}};
            out.push_back(v);
        }
        // Inverted: on a black background, on white, and clear over a black rect.
        for (const double turn : {0.0, 90.0, 30.0}) {
            const int w = qr ? std::max(span * 3, 40) : 2 * span;
            Variant black{make_code(c, w, qr ? w : 60, turn), centred};
            black.obj.invert = true;
            black.obj.background = Colour::black;
            out.push_back(black);
            Variant white = black;
            white.obj.background = Colour::white;
            out.push_back(white);
            Variant clear = black;
            clear.obj.background = Colour::transparent;
            clear.black_behind = true;
            out.push_back(clear);
        }
    }
    return out;
}

std::string describe(const LayoutObject& obj)
{
    return std::string(obj.barcode_type ? barcode_type_key(*obj.barcode_type) : "qr") + " \"" + *obj.content + "\" " +
           std::to_string(int(*obj.width)) + "x" + std::to_string(int(*obj.height)) + " at " +
           std::to_string(int(*obj.x)) + "," + std::to_string(int(*obj.y)) + " turned " +
           std::to_string(int(*obj.rotation)) + (obj.invert.value_or(false) ? " inverted on " + std::string(colour_name(*obj.background)) : "");
}

}  // namespace

TEST(CodeAgreement, VerdictAgreesWithAScannerOnTheEnlargedTagPicture)
{
    if (!code_decoder_available()) GTEST_SKIP() << "no code decoder";
    // verdict word -> {read at 4x, not read at 4x}, and reads at 2x / 3x
    std::map<std::string, std::array<int, 4>> counts;
    int agree = 0, total = 0;
    for (Variant v : table()) {
        if (!place(v.obj, v.place)) continue;
        ObjectStore store;
        if (v.black_behind) store.add_front(black_rect(render_object(v.obj)->box));
        store.add_front(v.obj);
        const RgbImage picture = compose_scene(store);
        const std::vector<CodeVerdict> verdicts = check_codes(store, picture);
        ASSERT_EQ(verdicts.size(), 1u);
        const CodeVerdict& verdict = verdicts[0];
        const Code* code = nullptr;
        for (const Code& c : CODES)
            if (*v.obj.content == c.content && (v.obj.barcode_type ? barcode_type_key(*v.obj.barcode_type) : "qr") == c.type) code = &c;
        ASSERT_NE(code, nullptr);
        const bool inverted = v.obj.invert.value_or(false);
        const bool at4 = scanner_reads(picture, 4, *code, inverted);
        const bool readable = verdict.status == CodeStatus::READABLE;
        const std::string word = code_status_text(verdict.status);
        auto& row = counts[word];
        ++row[at4 ? 0 : 1];
        if (scanner_reads(picture, 2, *code, inverted)) ++row[2];
        if (scanner_reads(picture, 3, *code, inverted)) ++row[3];
        ++total;
        if (readable == at4) ++agree;
        // Never readable for a code the scanner does not read.
        EXPECT_FALSE(readable && !at4) << describe(v.obj);
        // A code that reads is called unreadable only by the rules beyond reading:
        // whole-pixel modules, a whole and free quiet zone.
        if (at4 && !readable) {
            EXPECT_TRUE(word == "too_narrow" || word == "quiet_zone" || word == "cut_off")
                << describe(v.obj) << ": " << word;
        }
    }
    std::cout << "verdict              reads 4x  not 4x  reads 2x  reads 3x\n";
    for (const auto& [word, row] : counts) {
        std::printf("%-20s %8d %7d %9d %9d\n", word.c_str(), row[0], row[1], row[2], row[3]);
    }
    std::cout << "agreement with the 4x read: " << agree << " of " << total << "\n";
    EXPECT_GT(total, 300);
}
