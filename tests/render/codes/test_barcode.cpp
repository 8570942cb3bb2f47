#include "model/errors.h"
#include "render/barcode_encoder.h"
#include "render/barcode_renderer.h"
#include "render/base_size.h"
#include "render/render_object.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace lumeva;

namespace {

LayoutObject barcode_object(const std::string& type, const std::string& content, double w = 200, double h = 60)
{
    LayoutObject obj;
    obj.id = "000000b1";
    obj.type = ObjectKind::barcode;
    obj.barcode_type = type;
    obj.content = content;
    obj.width = w;
    obj.height = h;
    obj.text_size = 12;
    obj.show_text = true;
    obj.background = "white";
    return obj;
}

Layer draw(const LayoutObject& obj)
{
    auto r = render_object(obj);
    if (!r) throw std::runtime_error("nothing drawn");
    return std::move(r->layer);
}

bool row_has(const Layer& layer, int y, Rgba colour)
{
    for (int x = 0; x < layer.width(); ++x)
        if (layer.at(x, y) == colour) return true;
    return false;
}

bool rows_equal(const Layer& a, const Layer& b, int y0, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(BarcodePrepare, DigitRulesPerType)
{
    struct Case { const char* type; std::string content; std::optional<std::string> prepared; };
    const Case cases[] = {
        {"ean13", "123456789012", "123456789012"},
        {"ean13", "1234567890125", "123456789012"},
        {"ean13", "12-3456-7890-12", "123456789012"},
        {"ean13", "12345678901", std::nullopt},
        {"ean8", "1234567", "1234567"},
        {"ean8", "12345678", "1234567"},
        {"ean8", "123456", std::nullopt},
        {"ean8", "١٢٣٤٥٦٧", "١٢٣٤٥٦٧"},       // Arabic-Indic digits are digits
        {"ean8", "12³45⁶7x", "12³45⁶7"},      // so are superscripts (numeric type Digit)
        {"ean8", "12½3456", std::nullopt},    // a fraction is numeric but no digit
        {"itf", "12345", std::nullopt},
        {"itf", "123456", "123456"},
        {"itf", "1", std::nullopt},
        {"itf", "", std::nullopt},
        {"itf", "12 34", "1234"},
        {"code128", "Hallo 12", "Hallo 12"},
        {"code39", "abc", "abc"},
        {"EAN13", "x", "x"},                   // types are compared as given
        {"qr", "frei", "frei"},
    };
    for (const auto& c : cases) {
        const auto p = _barcode_prepare(c.content, c.type);
        ASSERT_EQ(p.has_value(), c.prepared.has_value()) << c.type << " " << c.content;
        if (!p) continue;
        EXPECT_EQ(p->content, *c.prepared) << c.type << " " << c.content;
        EXPECT_EQ(p->type, c.type);
    }
}

TEST(BarcodeRenderer, NothingForBlankOrUnpreparableContent)
{
    EXPECT_FALSE(render_object(barcode_object("code128", "   ")).has_value());
    EXPECT_FALSE(render_object(barcode_object("ean13", "12345678901")).has_value());
    EXPECT_FALSE(render_object(barcode_object("ean8", "123456")).has_value());
    EXPECT_FALSE(render_object(barcode_object("itf", "12345")).has_value());
    LayoutObject none = barcode_object("code128", "");
    none.content.reset();
    EXPECT_FALSE(render_object(none).has_value());
}

TEST(BarcodeRenderer, WholePixelModulesCentredWithTheirQuietZones)
{
    // The largest whole module width m for which the symbol and 10 light modules
    // on each side (7 for EAN) fit the width; the symbol centred, the rest
    // background. Without a stored width the modules keep their 300 dpi width
    // (3 px for Code 128, 2 px for the others) and the box fits the quiet zones.
    struct Case { const char* type; const char* content; std::optional<double> width; int modules; int m; int left; };
    const Case cases[] = {
        {"code128", "123456789012", 140, 101, 1, 19},   // the new object
        {"code128", "123456789012", 121, 101, 1, 10},   // 1 px just fits
        {"code128", "123456789012", 241, 101, 1, 70},
        {"code128", "123456789012", 242, 101, 2, 20},
        {"code128", "123456789012", std::nullopt, 101, 3, 30},  // 363 wide
        {"pdf417", "123456789012", std::nullopt, 101, 2, 20},   // other types have 2 px modules
        {"ean8", "1234567", std::nullopt, 67, 2, 14},
        {"ean13", "123456789012", 109, 95, 1, 7},
        {"ean13", "123456789012", 218, 95, 2, 14},
        {"ean8", "1234567", 81, 67, 1, 7},
        {"ean8", "1234567", 280, 67, 3, 39},
    };
    for (const auto& c : cases) {
        LayoutObject obj = barcode_object(c.type, c.content);
        obj.width = c.width;
        obj.show_text = false;
        const Layer layer = draw(obj);
        const auto symbol = encode_barcode(std::string(c.type) == "ean13" ? Symbology::EAN13
                                           : std::string(c.type) == "ean8" ? Symbology::EAN8
                                                                           : Symbology::CODE128,
                                           c.content);
        ASSERT_EQ(static_cast<int>(symbol->modules.size()), c.modules) << c.type;
        const int w = layer.width();
        if (c.width) {
            EXPECT_EQ(w, static_cast<int>(*c.width));
        }
        for (int x = 0; x < w; ++x) {
            const int j = x < c.left ? -1 : (x - c.left) / c.m;
            const bool bar = j >= 0 && j < c.modules && symbol->modules[static_cast<std::size_t>(j)];
            ASSERT_EQ(layer.at(x, 10), bar ? OPAQUE_BLACK : OPAQUE_WHITE) << c.type << " width " << w << " x " << x;
        }
    }
}

TEST(BarcodeRenderer, BelowOnePixelPerModuleTheRasterIsResizedNearest)
{
    // 101 modules and 20 quiet ones do not fit 120: column x shows raster column
    // ⌊(x + ½) · 327 / 120⌋ of the 300 dpi raster.
    LayoutObject obj = barcode_object("code128", "123456789012", 120, 60);
    obj.show_text = false;
    const Layer layer = draw(obj);
    const auto symbol = encode_barcode(Symbology::CODE128, "123456789012");
    const int raster_w = 24 + 3 * 101;
    for (int x = 0; x < 120; ++x) {
        const int src = ((2 * x + 1) * raster_w) / (2 * 120);
        const int j = (src - 12) / 3;
        const bool bar = src >= 12 && j < 101 && symbol->modules[static_cast<std::size_t>(j)];
        ASSERT_EQ(layer.at(x, 0), bar ? OPAQUE_BLACK : OPAQUE_WHITE) << x;
    }
    EXPECT_EQ(plan_barcode(obj)->module_px, 0);
    EXPECT_DOUBLE_EQ(plan_barcode(obj)->scaled_module_px, 3.0 * 120 / raster_w);
}

TEST(BarcodeRenderer, VerticalLayoutOfBarsGapAndLine)
{
    struct Case { double height; double text_size; bool show; int bar_h; int layer_h; };
    const Case cases[] = {
        {60, 12, true, 45, 60},
        {30, 12, true, 20, 30},
        {60, 12, false, 60, 60},
        {5, 12, false, 20, 20},
    };
    for (const auto& c : cases) {
        LayoutObject obj = barcode_object("code128", "Lumeva", 200, c.height);
        obj.text_size = c.text_size;
        obj.show_text = c.show;
        const Layer layer = draw(obj);
        ASSERT_EQ(layer.height(), c.layer_h);
        // The bars fill rows 0 to bar_h - 1, every row alike.
        EXPECT_TRUE(row_has(layer, 0, OPAQUE_BLACK));
        for (int y = 1; y < c.bar_h; ++y)
            for (int x = 0; x < layer.width(); ++x) ASSERT_EQ(layer.at(x, y), layer.at(x, 0)) << c.height << " " << y;
        if (!c.show) continue;
        // The gap is background only; the line's ink starts on row bar_h + 3.
        for (int y = c.bar_h; y < c.bar_h + 3; ++y) EXPECT_FALSE(row_has(layer, y, OPAQUE_BLACK)) << y;
        bool ink = false;
        for (int x = 0; x < layer.width(); ++x) ink = ink || layer.at(x, c.bar_h + 3) != OPAQUE_WHITE;
        EXPECT_TRUE(ink) << "height " << c.height;
    }
    // text_size 6 draws the line at 8.
    LayoutObject small = barcode_object("code128", "Lumeva", 200, 60);
    small.text_size = 6;
    LayoutObject eight = small;
    eight.text_size = 8;
    EXPECT_EQ(draw(small), draw(eight));

    // width 10 and height 5 give 28 × 20, as does the base size.
    const LayoutObject tiny = barcode_object("code128", "1", 10, 5);
    EXPECT_EQ(draw(tiny).width(), 28);
    EXPECT_EQ(draw(tiny).height(), 20);
    EXPECT_EQ(get_object_base_size(tiny).width, 28);
    EXPECT_EQ(get_object_base_size(tiny).height, 20);
}

TEST(BarcodeRenderer, EanLinesShowTheComputedCheckDigit)
{
    // The line of an EAN equals the line of a Code 128 that shows the full code;
    // the bars above differ.
    struct Case { const char* type; const char* content; const char* full; };
    const Case cases[] = {
        {"ean13", "123456789012", "1234567890128"},
        {"ean13", "1234567890125", "1234567890128"},
        {"ean13", "12-3456-7890-12", "1234567890128"},
        {"ean8", "1234567", "12345670"},
    };
    for (const auto& c : cases) {
        const Layer ean = draw(barcode_object(c.type, c.content, 200, 60));
        const Layer shown = draw(barcode_object("code128", c.full, 200, 60));
        EXPECT_TRUE(rows_equal(ean, shown, 45, 60)) << c.content;
        EXPECT_FALSE(rows_equal(ean, shown, 0, 45));
    }
    // Other types show the prepared content itself.
    EXPECT_TRUE(rows_equal(draw(barcode_object("itf", "12 34 56", 200, 60)),
                           draw(barcode_object("code128", "123456", 200, 60)), 45, 60));
    EXPECT_TRUE(rows_equal(draw(barcode_object("code39", "abc", 200, 60)),
                           draw(barcode_object("code128", "abc", 200, 60)), 45, 60));
}

TEST(BarcodeRenderer, ColoursRotationAndPosition)
{
    LayoutObject obj = barcode_object("ean13", "123456789012", 140, 80);
    obj.invert = true;
    const Layer all_white = draw(obj);
    for (int y = 0; y < all_white.height(); ++y)
        for (int x = 0; x < all_white.width(); ++x) ASSERT_EQ(all_white.at(x, y), OPAQUE_WHITE);

    obj.background = "black";
    const Layer on_black = draw(obj);
    EXPECT_TRUE(row_has(on_black, 0, OPAQUE_WHITE));
    EXPECT_TRUE(row_has(on_black, 0, OPAQUE_BLACK));
    EXPECT_EQ(on_black.at(0, 0), OPAQUE_BLACK);

    obj.invert = false;
    obj.background = "transparent";
    const Layer clear = draw(obj);
    EXPECT_EQ(clear.at(0, 0), CLEAR_BLACK);
    EXPECT_EQ(clear.at(0, 79), CLEAR_BLACK);

    obj.background = "white";
    obj.x = 24;
    obj.y = 20;
    obj.rotation = 90;
    const auto quarter = render_object(obj);
    ASSERT_TRUE(quarter.has_value());
    EXPECT_EQ(quarter->box, (DrawnBox{24, 22, 24 + 80, 22 + 140}));
    for (int y = 0; y < quarter->layer.height(); ++y)
        for (int x = 0; x < quarter->layer.width(); ++x) ASSERT_EQ(quarter->layer.at(x, y).a, 255);

    obj.rotation = 30;
    const Layer turned = draw(obj);
    EXPECT_EQ(turned.at(0, 0), CLEAR_BLACK);
    EXPECT_EQ(turned.at(turned.width() - 1, turned.height() - 1), CLEAR_BLACK);
}

TEST(BarcodeRenderer, ContentTheEncoderRefusesFailsWithAGermanMessage)
{
    for (const auto& [type, content] : {std::pair{"code39", "a_b"}, std::pair{"code128", "Preis 5 €"},
                                        std::pair{"code39", "Größe"}}) {
        try {
            render_object(barcode_object(type, content));
            FAIL() << type << " " << content;
        } catch (const LumevaError& e) {
            EXPECT_NE(std::string(e.what()).find("Barcode"), std::string::npos) << e.what();
        }
    }
    // Latin-1 is Code 128's own: umlauts encode.
    EXPECT_TRUE(render_object(barcode_object("code128", "Größe")).has_value());
}

TEST(BarcodeRenderer, HugeTextSizeDrawsWithoutAHugeGlyphImageOrIsRefused)
{
    // A "W" at the largest font size is far larger than the line's layer: only
    // the part inside it is rendered (gigabytes as a whole glyph).
    LayoutObject obj = barcode_object("code128", "W", 200, 60);
    obj.text_size = 65535;
    const Layer layer = draw(obj);
    EXPECT_EQ(layer.width(), 200);
    EXPECT_EQ(layer.height(), 60);
    EXPECT_TRUE(row_has(layer, 0, OPAQUE_BLACK)) << "the bars are drawn";

    // A line layer beyond the size limit is refused with the limit's message.
    obj.width = 1000;
    const std::string message = test::refusal_of([&] { render_object(obj); });
    EXPECT_NE(message.find("zu groß"), std::string::npos) << message;
}

}  // namespace
