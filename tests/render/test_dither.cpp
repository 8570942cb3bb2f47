#include "model/errors.h"
#include "render/dither.h"
#include "render/image_renderer.h"
#include "render/layer_ops.h"
#include "render/picture_decoder.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumeva;
using lumeva::test::image_object;
using lumeva::test::layer_art;
using lumeva::test::picture_bytes;

namespace {

// A picture of grey values, one row per string of values; -1 is a transparent
// black pixel.
ImageBytes grey_picture(const std::vector<std::vector<int>>& rows)
{
    return picture_bytes(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), [&](int x, int y) {
        const int g = rows[y][x];
        return g < 0 ? qRgba(0, 0, 0, 0) : qRgb(g, g, g);
    });
}

std::string shaded_art(const ImageBytes& bytes, const char* dither, std::optional<int> threshold, int w = 0, int h = 0)
{
    LayoutObject o = image_object(bytes);
    if (dither) o.dither = dither;
    if (threshold) o.threshold = *threshold;
    if (w) o.width = w;
    if (h) o.height = h;
    const auto r = render_image_object(o);
    return r ? layer_art(r->layer) : "none";
}

}  // namespace

TEST(Dither, EachModeGivesItsKnownPixels)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> grey;
        const char* dither;
        std::optional<int> threshold;
        int w, h;
        const char* art;
    };
    const Case cases[] = {
        {"threshold 190 ramp", {{50, 99, 100, 200}}, nullptr, std::nullopt, 0, 0, "###.\n"},
        {"threshold as bias", {{50, 99, 100, 200}}, "threshold", 100, 0, 0, "##..\n"},
        {"floyd-steinberg mid grey makes a checker", {{128, 128}, {128, 128}}, "floyd-steinberg", 128, 0, 0, ".#\n#.\n"},
        {"floyd-steinberg carries error along a row", {{160, 160, 160, 160}}, "floyd-steinberg", 128, 0, 0, ".#..\n"},
        {"atkinson mid grey makes a checker", {{128, 128}, {128, 128}}, "atkinson", 128, 0, 0, ".#\n#.\n"},
        {"atkinson drops a quarter of the error", {{160, 160, 160, 160}}, "atkinson", 128, 0, 0, "....\n"},
        {"diffusion keeps black and white", {{0, 255}, {255, 0}}, "floyd-steinberg", std::nullopt, 0, 0, "#.\n.#\n"},
        // Dithered at the drawn size: one grey pixel spreads into the Bayer pattern.
        {"ordered at the drawn size", {{128}}, "ordered", 128, 8, 2, ".#.#.#.#\n#.#.#.#.\n"},
        {"ordered shifted by the threshold", {{128}}, "ordered", 254, 8, 1, ".#######\n"},
        {"ordered keeps white", {{255}}, "ordered", 128, 4, 1, "....\n"},
        // Transparent black: clear in the shading modes and passing no error on.
        {"floyd-steinberg transparent", {{-1, 160, 160}}, "floyd-steinberg", 128, 0, 0, "..#\n"},
        {"atkinson transparent", {{-1, -1}, {0, -1}}, "atkinson", std::nullopt, 0, 0, "..\n#.\n"},
        {"ordered transparent", {{-1, 0}}, "ordered", std::nullopt, 0, 0, ".#\n"},
        // The threshold rule reads colour only, as it always has.
        {"threshold ignores alpha", {{-1, 255}}, nullptr, std::nullopt, 0, 0, "#.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shaded_art(grey_picture(c.grey), c.dither, c.threshold, c.w, c.h), c.art) << c.name;
}

TEST(Dither, DefaultShadingKeepsTheMaskPath)
{
    // Colour, alpha and a resize: the default, an explicit "threshold" at 190 and
    // an unknown mode all draw today's layer, and the grey path at 190 agrees.
    const ImageBytes bytes = picture_bytes(7, 5, [](int x, int y) {
        return qRgba((x * 53) % 256, (y * 91) % 256, (x * y * 37) % 256, (x + y) % 3 ? 255 : 0);
    });
    LayoutObject plain = image_object(bytes);
    plain.width = 11;
    plain.height = 4;
    const auto today = render_image_object(plain);
    ASSERT_TRUE(today);
    for (const char* name : {"threshold", " THRESHOLD ", "sepia"}) {
        LayoutObject o = plain;
        o.dither = name;
        o.threshold = 190;
        const auto r = render_image_object(o);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->layer == today->layer) << name;
    }
    const auto grey = cached_picture_grey(bytes);
    ASSERT_TRUE(grey);
    const auto via_grey = shade_picture(*grey, 11, 4, Dither::Threshold, PICTURE_THRESHOLD);
    const auto mask = cached_picture_mask(bytes);
    EXPECT_EQ(via_grey->dark, resize_nearest(mask->dark, mask->width, mask->height, 11, 4));
}

TEST(Dither, ShadedMaskIsKeptPerSizeAndShading)
{
    const ImageBytes bytes = grey_picture({{10, 120, 130, 240}});
    const auto grey = cached_picture_grey(bytes);
    ASSERT_TRUE(grey);
    const auto first = cached_shaded_mask(bytes, *grey, 8, 4, Dither::Atkinson, 128);
    EXPECT_EQ(cached_shaded_mask(bytes, *grey, 8, 4, Dither::Atkinson, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, 8, 4, Dither::Ordered, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, 8, 4, Dither::Atkinson, 129), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, 8, 5, Dither::Atkinson, 128), first);
    // A cached result equals shading anew.
    EXPECT_EQ(first->dark, shade_picture(*grey, 8, 4, Dither::Atkinson, 128)->dark);
}

TEST(Dither, PictureThatDoesNotOpenIsAnErrorAndNoBytesDrawNothing)
{
    const auto junk = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_THROW(shaded_art(junk, "floyd-steinberg", std::nullopt), LumevaError);
    EXPECT_EQ(shaded_art(std::make_shared<const std::vector<std::uint8_t>>(), "ordered", 5), "none");
}
