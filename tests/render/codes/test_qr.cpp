// SPDX-License-Identifier: GPL-3.0-or-later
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

// Width and height stay unset, so a test that does not set them gets the raster at its natural
// size. The background is set to white here because a record without one draws transparent.
LayoutObject qr_object(const std::string& content)
{
    LayoutObject obj;
    obj.id = "000000q1";
    obj.type = ObjectKind::qr;
    obj.content = content;
    obj.background = Colour::white;
    return obj;
}

// Collecting the distinct pixel values lets a test compare whole sets, so a single blended or
// stray colour fails it. Positions and counts are lost.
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

// Lowercase letters force byte mode, and 25 bytes need version 2 at level M. That this symbol also
// has 25 modules per side (4 × 2 + 17) is a coincidence: the 25s in the tests below are module
// counts, not the text length.
const std::string TWENTY_FIVE = "abcdefghijklmnopqrstuvwxy";

TEST(QrRenderer, RasterHasEightPixelsPerModuleAndAOneModuleQuietZone)
{
    const auto r = render_object(qr_object(TWENTY_FIVE));
    ASSERT_TRUE(r.has_value());
    // Version 2: 25 modules plus the quiet zone, 27 × 8 pixels.
    EXPECT_EQ(r->layer.width(), 216);
    EXPECT_EQ(r->layer.height(), 216);
    EXPECT_EQ(encode_qr(TWENTY_FIVE)->modules, 25);
    // Row and column 7 are the last pixels of the leading quiet zone. Row 208 is the first of the
    // trailing one, since 26 modules × 8 pixels come before it.
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(r->layer.at(i, 7), OPAQUE_WHITE);
        EXPECT_EQ(r->layer.at(7, i), OPAQUE_WHITE);
        EXPECT_EQ(r->layer.at(i, 208), OPAQUE_WHITE);
    }
    // The finder pattern's dark corner module fills pixels 8..15.
    EXPECT_EQ(r->layer.at(8, 8), OPAQUE_BLACK);
    // Pixel 15 is the last of that corner module. Pixel 16,16 starts the next module on the
    // diagonal, which belongs to the finder pattern's light ring.
    EXPECT_EQ(r->layer.at(15, 15), OPAQUE_BLACK);
    EXPECT_EQ(r->layer.at(16, 16), OPAQUE_WHITE);

}

TEST(QrRenderer, WholePixelModulesPerAxisCentredInTheBox)
{
    // 25 modules and the quiet zone: 70 / 27 gives 2 pixels across, 90 / 27 gives 3
    // down; the symbol is centred and the rest is background.
    const auto symbol = encode_qr(TWENTY_FIVE);
    struct Case { int w, h, mx, my, left, top; };
    // left and top locate the first module, not the quiet zone. For 70 × 90 the modules cover 50 ×
    // 75 pixels, leaving (70 - 50) / 2 = 10 and (90 - 75) / 2 = 7, rounded down. 53 and 54 sit on
    // either side of the step from 1 to 2 pixels per module.
    const Case cases[] = {{70, 90, 2, 3, 10, 7}, {27, 27, 1, 1, 1, 1}, {53, 53, 1, 1, 14, 14}, {54, 54, 2, 2, 2, 2}};
    for (const auto& c : cases) {
        LayoutObject obj = qr_object(TWENTY_FIVE);
        obj.width = c.w;
        obj.height = c.h;
        const Layer layer = render_object(obj)->layer;
        ASSERT_EQ(layer.width(), c.w);
        ASSERT_EQ(layer.height(), c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // The -1 is needed because integer division truncates towards zero: with left 10
                // and 2 pixels per module, x = 9 would give -1 / 2 = 0 and count as module 0.
                const int mx = x < c.left ? -1 : (x - c.left) / c.mx;
                const int my = y < c.top ? -1 : (y - c.top) / c.my;
                // The range checks must come before the lookup, as they keep the row-major index
                // inside the 25 × 25 modules.
                const bool dark = mx >= 0 && mx < 25 && my >= 0 && my < 25 &&
                                  symbol->dark[static_cast<std::size_t>(my) * 25 + mx];
                ASSERT_EQ(layer.at(x, y), dark ? OPAQUE_BLACK : OPAQUE_WHITE) << c.w << "x" << c.h << " at " << x << "," << y;
            }
        }
    }
    // Below 1 pixel per module: the nearest resize of the 8-pixel raster.
    LayoutObject small = qr_object(TWENTY_FIVE);
    // 20 / 27 and 26 / 27 both come to 0 whole pixels per module.
    small.width = 20;
    small.height = 26;
    EXPECT_EQ(render_object(small)->layer, resize_nearest(render_object(qr_object(TWENTY_FIVE))->layer, 20, 26));
}

TEST(QrRenderer, ContentIsTrimmedAndBlankContentDrawsNothing)
{
    EXPECT_FALSE(render_object(qr_object("   \t ")).has_value());
    LayoutObject none = qr_object("");
    // Absent content is a separate case from the empty string and must draw nothing as well.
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
    // The requested 5 is raised to 8 pixels per side, so the box runs from 12 to 20 and from 8 to
    // 16. Its corner lies 2 right of x and 2 above y.
    EXPECT_EQ(r->box, (DrawnBox{12, 8, 20, 16}));
    const BaseSize base = get_object_base_size(obj);
    EXPECT_EQ(base.width, 8);
    EXPECT_EQ(base.height, 8);

    obj.width = 70;
    obj.height = 70;
    using C = std::set<std::tuple<int, int, int, int>>;
    struct Case { bool invert; const char* background; C colours; };
    // Inverting turns the modules white but leaves the background alone, so inverted on white
    // leaves a single colour.
    const Case cases[] = {
        {false, "white", C{{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {true, "black", C{{0, 0, 0, 255}, {255, 255, 255, 255}}},
        {true, "white", C{{255, 255, 255, 255}}},
        {false, "transparent", C{{0, 0, 0, 255}, {0, 0, 0, 0}}},
        {true, "transparent", C{{255, 255, 255, 255}, {0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        obj.invert = c.invert;
        obj.background = parse_colour(Json(c.background), Colour::transparent);
        EXPECT_EQ(colours_of(render_object(obj)->layer), c.colours) << c.invert << " " << c.background;
    }
    obj.invert = true;
    obj.background = Colour::black;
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
    // A square of 70 turned by 45 degrees spans about 70 × 1.414 = 99 pixels, so the layer grows
    // and its corners lie outside the symbol.
    EXPECT_GT(r->layer.width(), 70);
    EXPECT_EQ(r->layer.at(0, 0), CLEAR_BLACK);
    EXPECT_EQ(r->layer.at(r->layer.width() - 1, r->layer.height() - 1), CLEAR_BLACK);
    EXPECT_EQ(r->layer.at(r->layer.width() / 2, 1), OPAQUE_WHITE) << "the white quiet zone forms the diamond's tip";
    // The corner keeps the offset of an unrotated code, 30 + 2 and 40 - 2, although the layer has
    // grown.
    EXPECT_EQ(r->box.x1, 32);
    EXPECT_EQ(r->box.y1, 38);
}

TEST(QrRenderer, ContentBeyondVersion40FailsWithAGermanMessage)
{
    // The most that level M holds in each mode fits; one more does not. Contents
    // beyond the numeric maximum are refused before the encoder sees them, so ten
    // megabytes cost no more than that.
    struct Case { std::string content; bool fits; };
    // Lowercase letters are encoded as bytes, capitals in alphanumeric mode and digits in numeric
    // mode, so each pair tests the limit of one mode.
    const Case cases[] = {
        {std::string(2331, 'a'), true},  {std::string(2332, 'a'), false},
        {std::string(3391, 'A'), true},  {std::string(3392, 'A'), false},
        {std::string(5596, '7'), true},  {std::string(5597, '7'), false},
        {std::string(10'000'000, 'A'), false},
    };
    for (const Case& c : cases) {
        const std::string message = test::refusal_of([&] {
            // Version 40 has 4 × 40 + 17 = 177 modules per side, plus one quiet module at each
            // edge. Content that is refused throws before the width is compared.
            EXPECT_EQ(render_object(qr_object(c.content))->layer.width(), (177 + 2) * 8);
        });
        if (c.fits) EXPECT_EQ(message, "") << c.content.size();
        else EXPECT_NE(message.find("zu lang"), std::string::npos) << c.content.size() << ": " << message;
    }
    // Data holding a NUL byte is still encoded, as bytes.
    EXPECT_TRUE(render_object(qr_object(std::string("a\0b", 3))).has_value());
}

}  // namespace
