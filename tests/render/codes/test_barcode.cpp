// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "model/layout_fields.h"
#include "render/barcode_encoder.h"
#include "render/barcode_renderer.h"
#include "render/base_size.h"
#include "render/render_object.h"
#include "render/scene.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace lumeva;

namespace {

LayoutObject barcode_object(const std::string& type, const std::string& content, double w = 200, double h = 60)
{
    LayoutObject obj;
    obj.id = "000000b1";
    obj.type = ObjectKind::barcode;
    obj.barcode_type = barcode_type_of_key(type).value();
    obj.content = content;
    obj.width = w;
    obj.height = h;
    obj.text_size = 12;
    obj.show_text = true;
    obj.background = Colour::white;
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
    };
    for (const auto& c : cases) {
        const auto p = _barcode_prepare(c.content, barcode_type_of_key(c.type).value());
        ASSERT_EQ(p.has_value(), c.prepared.has_value()) << c.type << " " << c.content;
        if (!p) continue;
        EXPECT_EQ(p->content, *c.prepared) << c.type << " " << c.content;
        EXPECT_EQ(barcode_type_key(p->type), c.type);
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
        {"ean13", "1234567890128", "1234567890128"},  // typed with its right check digit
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

    obj.background = Colour::black;
    const Layer on_black = draw(obj);
    EXPECT_TRUE(row_has(on_black, 0, OPAQUE_WHITE));
    EXPECT_TRUE(row_has(on_black, 0, OPAQUE_BLACK));
    EXPECT_EQ(on_black.at(0, 0), OPAQUE_BLACK);

    obj.invert = false;
    obj.background = Colour::transparent;
    const Layer clear = draw(obj);
    EXPECT_EQ(clear.at(0, 0), CLEAR_BLACK);
    EXPECT_EQ(clear.at(0, 79), CLEAR_BLACK);

    obj.background = Colour::white;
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

bool dark(Rgba p)
{
    return p.a >= 128 && p.r < 128;
}

bool row_has_dark(const Layer& layer, int y)
{
    for (int x = 0; x < layer.width(); ++x)
        if (dark(layer.at(x, y))) return true;
    return false;
}

// Where the bars would be: any dark pixel strictly inside the frame of the bar
// area (its middle row, clear of a 2-pixel frame).
bool bars_in_middle(const Layer& layer, int bar_h)
{
    for (int x = 2; x < layer.width() - 2; ++x)
        if (dark(layer.at(x, bar_h / 2))) return true;
    return false;
}

TEST(BarcodeRenderer, FieldsTheTypeCannotEncodeDrawAPlaceholderOthersDrawAsTyped)
{
    // 160 × 60 with a 12-pixel line: the bars take 60 - 3 - 12 = 45 rows; a
    // barcode's box sits 2 pixels below its y.
    struct Case { const char* type; const char* content; bool placeholder; };
    const Case cases[] = {
        {"code39", "{{Nr}}", true},
        {"code39", "A-{{Nr}}", true},
        {"ean13", "{{EAN}}", true},
        {"ean13", "{{EAN}}400638133393", true},  // digits beside a field are no code yet
        {"ean8", "{{EAN}}", true},
        {"itf", "{{Nr12}}", true},               // digits in a name are no content
        {"code128", "{{Nr}}", false},            // braces are Code 128's own
        {"code128", "{{Имя}}", true},            // beyond Latin-1
    };
    for (const Case& c : cases) {
        LayoutObject obj = barcode_object(c.type, c.content, 160, 60);
        obj.x = 4;
        obj.y = 60;
        const auto r = render_object(obj);
        ASSERT_TRUE(r.has_value()) << c.type << " " << c.content;
        EXPECT_EQ(r->box, (DrawnBox{4, 62, 4 + 160, 62 + 60})) << c.type << " " << c.content;
        EXPECT_EQ(bars_in_middle(r->layer, 45), !c.placeholder) << c.type << " " << c.content;
        if (c.placeholder) {
            EXPECT_EQ(r->layer.at(0, 0), OPAQUE_BLACK) << "the frame starts at the corner: " << c.type;
            EXPECT_TRUE(row_has_dark(r->layer, 45 + 3 + 6)) << "the typed line: " << c.type;
        }
    }
}

TEST(BarcodeRenderer, AWrongCheckDigitIsNeverReplacedTheCodeBecomesAPlaceholder)
{
    // Typed with a right check digit the bars are those of the code without it;
    // with a wrong one no bars are drawn at all (another digit may be the wrong
    // one), and the line shows the digits as typed.
    struct Case { const char* type; const char* content; const char* without; bool placeholder; };
    const Case cases[] = {
        {"ean13", "4006989353720", "400698935372", false},
        {"ean13", "4006989353724", "400698935372", true},
        {"ean13", "400698935372", "400698935372", false},
        {"ean8", "96385074", "9638507", false},
        {"ean8", "96385071", "9638507", true},
        {"ean8", "9638507", "9638507", false},
    };
    for (const Case& c : cases) {
        const Layer typed = draw(barcode_object(c.type, c.content, 160, 60));
        const Layer computed = draw(barcode_object(c.type, c.without, 160, 60));
        EXPECT_EQ(bars_in_middle(typed, 45), !c.placeholder) << c.content;
        EXPECT_EQ(typed == computed, !c.placeholder) << c.content;
        if (c.placeholder) {
            EXPECT_TRUE(rows_equal(typed, draw(barcode_object("code128", c.content, 160, 60)), 48, 60))
                << "the line shows " << c.content;
        }
    }
}

TEST(BarcodeRenderer, APlaceholderTakesTheBoxAndColoursOfARealCode)
{
    // The same record with encodable content and with a field: equal boxes for
    // every variant of width, height, line, rotation and colours.
    struct Variant { const char* name; double w, h, rotation; bool show_text; Colour background; bool invert; };
    const Variant variants[] = {
        {"plain", 160, 60, 0, true, Colour::white, false},  {"no line", 120, 40, 0, false, Colour::white, false},
        {"quarter turn", 160, 60, 90, true, Colour::white, false}, {"turned", 150, 50, 30, true, Colour::transparent, false},
        {"inverted on black", 140, 80, 0, true, Colour::black, true}, {"below the minimum", 10, 5, 0, true, Colour::white, false},
    };
    for (const Variant& v : variants) {
        LayoutObject real = barcode_object("ean13", "400638133393", v.w, v.h);
        real.x = 20;
        real.y = 10;
        real.rotation = v.rotation;
        real.show_text = v.show_text;
        real.background = v.background;
        real.invert = v.invert;
        LayoutObject field = real;
        field.content = "{{EAN}}";
        const auto a = render_object(real);
        const auto b = render_object(field);
        ASSERT_TRUE(a && b) << v.name;
        EXPECT_EQ(b->box, a->box) << v.name;
    }
    // Inverted on black: a white frame on black, nothing black-on-white.
    LayoutObject inverted = barcode_object("code39", "{{Nr}}", 140, 80);
    inverted.background = Colour::black;
    inverted.invert = true;
    const Layer on_black = draw(inverted);
    EXPECT_EQ(on_black.at(0, 0), OPAQUE_WHITE);
    EXPECT_EQ(on_black.at(70, 30), OPAQUE_BLACK);
    // Without the line the typed content stands inside the frame.
    LayoutObject hidden = barcode_object("code39", "{{Nr}}", 140, 60);
    hidden.show_text = false;
    EXPECT_TRUE(bars_in_middle(draw(hidden), 60));
    // Without a stored width it is as wide as the record's selection box.
    LayoutObject unsized = barcode_object("ean8", "{{Nr}}");
    unsized.width.reset();
    EXPECT_EQ(draw(unsized).width(), get_object_base_size(unsized).width);
}

TEST(BarcodeRenderer, ASeriesRowFillsTheFieldAndDrawsTheRealCode)
{
    ObjectStore store;
    store.add_front(barcode_object("code39", "{{Nr}}", 200, 60));
    store.add_front(barcode_object("ean13", "{{EAN}}", 200, 60));
    const DataTable table{{"Nr", "EAN"}, {{"ab-12", "400638133393"}}, {2}};
    const ObjectStore filled = fill_layout_fields(store, table, 0);
    for (const LayoutObject& obj : filled.objects()) {
        ASSERT_FALSE(barcode_holds_fields(obj));
        const Layer real = draw(obj);
        EXPECT_TRUE(bars_in_middle(real, 45)) << *obj.content;
        EXPECT_NE(real.at(0, 0), OPAQUE_BLACK) << "a quiet zone, no frame: " << *obj.content;
    }
}

}  // namespace

TEST(BarcodeRenderer, AnUnchangedCodeIsEncodedOnceHoweverOftenItIsDrawn)
{
    if (!barcode_encoder_available()) GTEST_SKIP() << "no barcode encoder";
    // Contents no other test draws, so none is kept from before.
    const std::string digits = "90417" + std::to_string(::testing::UnitTest::GetInstance()->random_seed() % 1000000);
    LayoutObject code = barcode_object("code128", "cache " + digits);
    const Layer first = draw(code);

    struct Step {
        const char* name;
        std::function<void(LayoutObject&)> change;
        std::uint64_t encodings;  // new symbols the draw makes
    };
    const Step steps[] = {
        {"drawn again", [](LayoutObject&) {}, 0},
        {"moved and resized", [](LayoutObject& o) { o.x = 40; o.width = 150; o.rotation = 90.0; }, 0},
        {"line hidden", [](LayoutObject& o) { o.show_text = false; }, 0},
        {"other content", [&](LayoutObject& o) { o.content = "cache2 " + digits; }, 1},
        {"first content again", [&](LayoutObject& o) { o.content = "cache " + digits; }, 0},
        {"same content as Code 39", [](LayoutObject& o) { o.barcode_type = BarcodeType::code39; }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(code);
        const std::uint64_t before = _barcode_encodings();
        for (int i = 0; i < 3; ++i) draw(code);
        EXPECT_EQ(_barcode_encodings() - before, s.encodings);
    }
    // The kept symbol draws the same pixels as a fresh one.
    EXPECT_TRUE(draw(barcode_object("code128", "cache " + digits)) == first);

    // A refusal is not kept: the encoder refuses it again on every draw.
    const LayoutObject refused = barcode_object("code39", "a_b" + digits);
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t before = _barcode_encodings();
        EXPECT_THROW(draw(refused), LumevaError);
        EXPECT_EQ(_barcode_encodings() - before, 1u);
    }
}
