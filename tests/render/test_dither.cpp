// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "render/dither.h"
#include "render/image_renderer.h"
#include "render/object_problem.h"
#include "render/layer_ops.h"
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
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
    if (dither) o.dither = parse_dither(dither);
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
        // Transparent black: clear in every mode, passing no error on.
        {"floyd-steinberg transparent", {{-1, 160, 160}}, "floyd-steinberg", 128, 0, 0, "..#\n"},
        {"atkinson transparent", {{-1, -1}, {0, -1}}, "atkinson", std::nullopt, 0, 0, "..\n#.\n"},
        {"ordered transparent", {{-1, 0}}, "ordered", std::nullopt, 0, 0, ".#\n"},
        {"threshold transparent", {{-1, 0, 255}}, nullptr, std::nullopt, 0, 0, ".#.\n"},
        {"own threshold transparent", {{-1, 0, 255}}, "threshold", 100, 0, 0, ".#.\n"},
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
        o.dither = parse_dither(name);
        o.threshold = 190;
        const auto r = render_image_object(o);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->layer == today->layer) << name;
    }
    const auto grey = cached_picture_grey(bytes);
    ASSERT_TRUE(grey);
    const auto via_grey = shade_picture(*grey, {11, 4}, Dither::Threshold, PICTURE_THRESHOLD);
    const auto mask = cached_picture_mask(bytes);
    EXPECT_EQ(via_grey->dark, resize_nearest_unzeroed(mask->dark, mask->width, mask->height, 11, 4));
}

TEST(Dither, ShadedMaskIsKeptPerPlacementAndShading)
{
    const ImageBytes bytes = grey_picture({{10, 120, 130, 240}});
    const auto grey = cached_picture_grey(bytes);
    ASSERT_TRUE(grey);
    const PicturePlacement at{8, 4};
    const auto first = cached_shaded_mask(bytes, *grey, at, Dither::Atkinson, 128);
    EXPECT_EQ(cached_shaded_mask(bytes, *grey, at, Dither::Atkinson, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, at, Dither::Ordered, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, at, Dither::Atkinson, 129), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, {8, 5}, Dither::Atkinson, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, {8, 4, true}, Dither::Atkinson, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, {8, 4, false, true}, Dither::Atkinson, 128), first);
    EXPECT_NE(cached_shaded_mask(bytes, *grey, {8, 4, false, false, 10}, Dither::Atkinson, 128), first);
    // A cached result equals shading anew.
    EXPECT_EQ(first->dark, shade_picture(*grey, at, Dither::Atkinson, 128)->dark);
}

TEST(Dither, PictureThatDoesNotOpenIsUnreadableInEveryShading)
{
    const auto junk = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_THROW(shaded_art(junk, "floyd-steinberg", std::nullopt), UnreadablePicture);
    EXPECT_THROW(shaded_art(junk, "ordered", 5), UnreadablePicture);
    EXPECT_EQ(shaded_art(std::make_shared<const std::vector<std::uint8_t>>(), "ordered", 5), "none");
}

namespace {

// Textbook error diffusion in double precision: a pixel is dark when its value
// lies below the threshold, and the whole error (value minus 0 or 255) is
// passed on by the kernel's weights; shares falling off the picture are lost.
struct Weight {
    int dx, dy;
    double share;
};
const std::vector<Weight> FS_WEIGHTS = {{1, 0, 7 / 16.0}, {-1, 1, 3 / 16.0}, {0, 1, 5 / 16.0}, {1, 1, 1 / 16.0}};
const std::vector<Weight> ATKINSON_WEIGHTS = {{1, 0, 1 / 8.0}, {2, 0, 1 / 8.0}, {-1, 1, 1 / 8.0},
                                              {0, 1, 1 / 8.0}, {1, 1, 1 / 8.0}, {0, 2, 1 / 8.0}};

long textbook_dark_count(const std::vector<std::uint8_t>& grey, int w, int h, int threshold,
                         const std::vector<Weight>& weights)
{
    std::vector<double> value(grey.begin(), grey.end());
    long dark = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = value[static_cast<std::size_t>(y) * w + x];
            const bool d = v < threshold;
            dark += d;
            const double error = v - (d ? 0 : 255);
            for (const Weight& k : weights) {
                const int nx = x + k.dx, ny = y + k.dy;
                if (nx >= 0 && nx < w && ny < h) value[static_cast<std::size_t>(ny) * w + nx] += error * k.share;
            }
        }
    return dark;
}

long dark_count(const std::vector<std::uint8_t>& mask)
{
    long n = 0;
    for (std::uint8_t m : mask) n += m == 1;
    return n;
}

}  // namespace

TEST(Dither, FlatGreysKeepTheTextbookDarkness)
{
    // A flat tag-sized field of every grey level: the dark fraction stays within
    // half a percentage point of exact error diffusion.
    constexpr int W = 296, H = 128, N = W * H;
    const struct {
        Dither mode;
        const std::vector<Weight>& weights;
    } kernels[] = {{Dither::FloydSteinberg, FS_WEIGHTS}, {Dither::Atkinson, ATKINSON_WEIGHTS}};
    for (const auto& k : kernels)
        for (int g = 1; g <= 254; ++g) {
            const std::vector<std::uint8_t> flat(N, static_cast<std::uint8_t>(g));
            const long dark = dark_count(dither_grey(flat, {}, W, H, k.mode, DITHER_MODE_DEFAULT));
            const long expected = textbook_dark_count(flat, W, H, DITHER_MODE_DEFAULT, k.weights);
            EXPECT_NEAR(100.0 * dark / N, 100.0 * expected / N, 0.5) << dither_name(k.mode) << " grey " << g;
            // Floyd-Steinberg passes on all of the error: no grey but black or
            // white comes out solid, however near it lies.
            if (k.mode == Dither::FloydSteinberg) {
                EXPECT_GT(dark, 0) << "grey " << g;
                EXPECT_LT(dark, N) << "grey " << g;
            }
        }
}

namespace {

ImageBytes flat_picture(int w, int h, int g)
{
    return picture_bytes(w, h, [g](int, int) { return qRgb(g, g, g); });
}

// The picture drawn on a transparent background: the corners a turn adds are
// clear white, the light picture pixels clear black.
Layer drawn(const ImageBytes& bytes, const char* dither, int w, int h, double rotation = 0)
{
    LayoutObject o = image_object(bytes);
    if (dither) o.dither = parse_dither(dither);
    o.width = w;
    o.height = h;
    o.rotation = rotation;
    const auto r = render_image_object(o);
    return r ? r->layer : Layer{};
}

struct PictureCount {
    double dark_percent;
    double equal_neighbours_percent;  // horizontal pairs inside the picture
};

PictureCount count_picture(const Layer& layer)
{
    long pixels = 0, dark = 0, pairs = 0, equal = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            if (p == CLEAR_WHITE) continue;
            ++pixels;
            dark += p == OPAQUE_BLACK;
            if (x + 1 < layer.width() && !(layer.at(x + 1, y) == CLEAR_WHITE)) {
                ++pairs;
                equal += layer.at(x + 1, y) == p;
            }
        }
    return {pixels ? 100.0 * dark / pixels : 0, pairs ? 100.0 * equal / pairs : 0};
}

}  // namespace

TEST(Dither, DefaultThresholdCentresEachDitherOnMidGrey)
{
    // With no threshold stored the dithers keep a ramp half dark and a white
    // picture white; the plain threshold keeps its 190.
    const ImageBytes ramp = picture_bytes(256, 32, [](int x, int) { return qRgb(x, x, x); });
    const ImageBytes white = flat_picture(16, 16, 255);
    for (const char* dither : {"floyd-steinberg", "atkinson", "ordered"}) {
        EXPECT_NEAR(count_picture(drawn(ramp, dither, 256, 32)).dark_percent, 50.0, 1.5) << dither;
        EXPECT_EQ(count_picture(drawn(white, dither, 64, 64)).dark_percent, 0.0) << dither;
    }
    EXPECT_NEAR(count_picture(drawn(ramp, nullptr, 256, 32)).dark_percent, 100.0 * 190 / 256, 0.1);
    EXPECT_EQ(default_threshold(Dither::Threshold), 190);
}

TEST(Dither, TurnedPictureIsDitheredOnTheTagsPixels)
{
    // A flat mid-grey turned by 30 degrees: dithered before the turn its
    // checkerboard is sampled into clumps, dithered after it stays fine.
    const ImageBytes grey = flat_picture(20, 20, 128);
    for (const char* dither : {"floyd-steinberg", "ordered"}) {
        const PictureCount flat = count_picture(drawn(grey, dither, 200, 200));
        const PictureCount turned = count_picture(drawn(grey, dither, 200, 200, 30));
        EXPECT_LT(flat.equal_neighbours_percent, 10.0) << dither;
        EXPECT_LT(turned.equal_neighbours_percent, 10.0) << dither;
        EXPECT_NEAR(turned.dark_percent, 50.0, 1.0) << dither;
    }
    // Atkinson's own pattern pairs pixels; turning it adds no clumps of its own.
    const PictureCount flat = count_picture(drawn(grey, "atkinson", 200, 200));
    const PictureCount turned = count_picture(drawn(grey, "atkinson", 200, 200, 30));
    EXPECT_LT(turned.equal_neighbours_percent, flat.equal_neighbours_percent + 3.0);
}

TEST(Dither, GreyIsTurnedWithTheLayersGeometry)
{
    // Shading the turned grey with the plain threshold gives the pixels of the
    // long-standing path, which turns the two-colour layer: the grey turn keeps
    // rotate_layer's canvas and sampling, and its corners are no picture.
    const ImageBytes bytes = picture_bytes(23, 14, [](int x, int y) {
        const int g = (x * 29 + y * 53) % 256;
        return (x + 2 * y) % 7 == 0 ? qRgba(0, 0, 0, 0) : qRgb(g, g, g);
    });
    const auto grey = cached_picture_grey(bytes);
    ASSERT_TRUE(grey);
    for (double rotation : {0.0, 12.5, 30.0, 45.0, 90.0, 135.0, 180.0, 207.0, 270.0, 315.0, -33.0})
        for (int flips = 0; flips < 4; ++flips) {
            LayoutObject o = image_object(bytes);
            o.width = 31;
            o.height = 19;
            o.flip_h = (flips & 1) != 0;
            o.flip_v = (flips & 2) != 0;
            o.rotation = rotation;
            const auto expected = render_image_object(o);
            ASSERT_TRUE(expected);
            const auto mask = shade_picture(*grey, {31, 19, *o.flip_h, *o.flip_v, rotation}, Dither::Threshold,
                                            PICTURE_THRESHOLD);
            const Layer layer = palette_layer(mask->width, mask->height, mask->dark, {CLEAR_BLACK, OPAQUE_BLACK, CLEAR_WHITE});
            EXPECT_TRUE(layer == expected->layer) << "rotation " << rotation << " flips " << flips;
        }
}

TEST(Dither, TransparentPixelsTakeTheBackgroundInEveryMode)
{
    // Black stored under alpha 0 in the left half, greys on the right: the
    // transparent half is never ink, whatever the mode, background or inversion.
    const ImageBytes bytes = picture_bytes(12, 6, [](int x, int y) {
        const int g = (x * 40 + y * 25) % 256;
        return x < 6 ? qRgba(0, 0, 0, 0) : qRgb(g, g, g);
    });
    const ImageBytes all_clear = picture_bytes(5, 5, [](int, int) { return qRgba(0, 0, 0, 0); });
    for (const char* dither : {"threshold", "floyd-steinberg", "atkinson", "ordered"})
        for (const char* background : {"transparent", "white", "black"})
            for (bool invert : {false, true})
                for (std::optional<int> threshold : {std::optional<int>{}, std::optional<int>{200}}) {
                    const std::string name = std::string(dither) + " on " + background + (invert ? " inverted" : "") +
                                             (threshold ? " at 200" : "");
                    LayoutObject o = image_object(bytes);
                    o.dither = parse_dither(dither);
                    o.threshold = threshold ? std::optional<Number>(*threshold) : std::nullopt;
                    o.background = parse_colour(Json(background), Colour::transparent);
                    o.invert = invert;
                    o.width = 24;
                    o.height = 12;
                    const Rgba fill = colour_mode_fill(o.background);
                    const auto r = render_image_object(o);
                    ASSERT_TRUE(r) << name;
                    for (int y = 0; y < 12; ++y)
                        for (int x = 0; x < 12; ++x) ASSERT_EQ(r->layer.at(x, y), fill) << name << " at " << x << "," << y;

                    // Turned, a wholly transparent picture shows only its background
                    // and the corners' fill.
                    LayoutObject clear = o;
                    clear.image_bytes = all_clear;
                    clear.rotation = 30;
                    const auto t = render_image_object(clear);
                    ASSERT_TRUE(t) << name;
                    const Rgba corner = colour_mode_rotation_fill(o.background);
                    for (int y = 0; y < t->layer.height(); ++y)
                        for (int x = 0; x < t->layer.width(); ++x) {
                            const Rgba p = t->layer.at(x, y);
                            ASSERT_TRUE(p == fill || p == corner) << name << " turned, at " << x << "," << y;
                        }
                }
}
