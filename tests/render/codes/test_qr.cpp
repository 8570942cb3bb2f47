#include "model/errors.h"
#include "render/base_size.h"
#include "render/layer_ops.h"
#include "render/qr_encoder.h"
#include "render/qr_renderer.h"
#include "render/render_object.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace lumeva;

namespace {

LayoutObject qr_object(const std::string& content)
{
    LayoutObject obj;
    obj.id = "000000q1";
    obj.type = ObjectKind::qr;
    obj.content = content;
    obj.background = "white";
    return obj;
}

std::set<std::tuple<int, int, int, int>> colours_of(const Layer& layer)
{
    std::set<std::tuple<int, int, int, int>> out;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            out.insert({p.r, p.g, p.b, p.a});
        }
    return out;
}

const std::string TWENTY_FIVE = "abcdefghijklmnopqrstuvwxy";

TEST(QrRenderer, RasterHasEightPixelsPerModuleAndAOneModuleQuietZone)
{
    const auto r = render_object(qr_object(TWENTY_FIVE));
    ASSERT_TRUE(r.has_value());
    // Version 2: 25 modules plus the quiet zone, 27 × 8 pixels.
    EXPECT_EQ(r->layer.width(), 216);
    EXPECT_EQ(r->layer.height(), 216);
    EXPECT_EQ(encode_qr(TWENTY_FIVE)->modules, 25);
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(r->layer.at(i, 7), OPAQUE_WHITE);
        EXPECT_EQ(r->layer.at(7, i), OPAQUE_WHITE);
        EXPECT_EQ(r->layer.at(i, 208), OPAQUE_WHITE);
    }
    // The finder pattern's dark corner module fills pixels 8..15.
    EXPECT_EQ(r->layer.at(8, 8), OPAQUE_BLACK);
    EXPECT_EQ(r->layer.at(15, 15), OPAQUE_BLACK);
    EXPECT_EQ(r->layer.at(16, 16), OPAQUE_WHITE);

    // Stretched to the object's size with the nearest resize of that raster.
    LayoutObject sized = qr_object(TWENTY_FIVE);
    sized.width = 70;
    sized.height = 90;
    const auto s = render_object(sized);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->layer, resize_nearest(r->layer, 70, 90));
}

TEST(QrRenderer, ContentIsTrimmedAndBlankContentDrawsNothing)
{
    EXPECT_FALSE(render_object(qr_object("   \t ")).has_value());
    LayoutObject none = qr_object("");
    none.content.reset();
    EXPECT_FALSE(render_object(none).has_value());
    EXPECT_EQ(render_object(qr_object("  https://x.de \n"))->layer, render_object(qr_object("https://x.de"))->layer);
}

TEST(QrRenderer, SizesColoursAndPosition)
{
    LayoutObject obj = qr_object("https://");
    obj.width = 5;
    obj.height = 5;
    obj.x = 10;
    obj.y = 10;
    auto r = render_object(obj);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->box, (DrawnBox{12, 8, 20, 16}));
    const BaseSize base = get_object_base_size(obj);
    EXPECT_EQ(base.width, 8);
    EXPECT_EQ(base.height, 8);

    obj.width = 70;
    obj.height = 70;
    using C = std::set<std::tuple<int, int, int, int>>;
    struct Case { bool invert; const char* background; C colours; };
    const Case cases[] = {
        {false, "white", C{{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {true, "black", C{{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {true, "white", C{{255, 255, 255, 255}}},
        {false, "transparent", C{{0, 0, 0, 255}, {0, 0, 0, 0}}},
        {true, "transparent", C{{255, 255, 255, 255}, {0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        obj.invert = c.invert;
        obj.background = c.background;
        EXPECT_EQ(colours_of(render_object(obj)->layer), c.colours) << c.invert << " " << c.background;
    }
    obj.invert = true;
    obj.background = "black";
    EXPECT_EQ(render_object(obj)->layer.at(0, 0), OPAQUE_BLACK) << "the quiet zone takes the background";
    obj.background.reset();
    EXPECT_EQ(render_object(obj)->layer.at(0, 0), CLEAR_BLACK) << "a record without background is transparent";
}

TEST(QrRenderer, RotationLeavesClearBlackCorners)
{
    LayoutObject obj = qr_object("https://");
    obj.width = 70;
    obj.height = 70;
    obj.x = 30;
    obj.y = 40;
    obj.rotation = 45;
    const auto r = render_object(obj);
    ASSERT_TRUE(r.has_value());
    EXPECT_GT(r->layer.width(), 70);
    EXPECT_EQ(r->layer.at(0, 0), CLEAR_BLACK);
    EXPECT_EQ(r->layer.at(r->layer.width() - 1, r->layer.height() - 1), CLEAR_BLACK);
    EXPECT_EQ(r->layer.at(r->layer.width() / 2, 1), OPAQUE_WHITE) << "the white quiet zone forms the diamond's tip";
    EXPECT_EQ(r->box.x1, 32);
    EXPECT_EQ(r->box.y1, 38);
}

TEST(QrRenderer, ContentBeyondVersion40FailsWithAGermanMessage)
{
    // The most that level M holds in each mode fits; one more does not. Contents
    // beyond the numeric maximum are refused before the encoder sees them, so ten
    // megabytes cost no more than that.
    struct Case { std::string content; bool fits; };
    const Case cases[] = {
        {std::string(2331, 'a'), true},  {std::string(2332, 'a'), false},
        {std::string(3391, 'A'), true},  {std::string(3392, 'A'), false},
        {std::string(5596, '7'), true},  {std::string(5597, '7'), false},
        {std::string(10'000'000, 'A'), false},
    };
    for (const Case& c : cases) {
        const std::string message = test::refusal_of([&] {
            EXPECT_EQ(render_object(qr_object(c.content))->layer.width(), (177 + 2) * 8);
        });
        if (c.fits) EXPECT_EQ(message, "") << c.content.size();
        else EXPECT_NE(message.find("zu lang"), std::string::npos) << c.content.size() << ": " << message;
    }
    // Data holding a NUL byte is still encoded, as bytes.
    EXPECT_TRUE(render_object(qr_object(std::string("a\0b", 3))).has_value());
}

}  // namespace
