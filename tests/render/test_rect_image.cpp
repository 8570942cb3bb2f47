// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "model/layout_file.h"
#include "render/image_renderer.h"
#include "render/object_problem.h"
#include "render/rect_renderer.h"
#include "render/render_object.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace lumeva;
using lumeva::test::image_object;
using lumeva::test::layer_art;
using lumeva::test::picture_bytes;

namespace {
// A picture record as loading a layout file with this Base64 text gives it, drawn
// at the picture's own size.
LayoutObject picture_from_file_text(const std::string& base64)
{
    // The text goes between the JSON quotes as it is, so it must hold no quote or backslash of its
    // own. Going through the parser matters: the error cases depend on the record that loading
    // leaves behind, which setting the bytes by hand would not show.
    LayoutDocument doc = parse_layout_document(R"({"format": "lumeva-layout", "objects": [{"type": "image", "image_base64": ")" +
                                               base64 + R"("}]})");
    LayoutObject o = doc.objects.at(0);
    o.width.reset();
    o.height.reset();
    return o;
}

// Builds a record with shape and colours but no position or rotation. Tests that look only at the
// layer can use it directly; those that check a box set x, y and rotation afterwards.
LayoutObject rect(double w, double h, std::string fill, std::string stroke, double stroke_width)
{
    LayoutObject o;
    o.id = "rect0001";
    o.type = ObjectKind::rect;
    o.width = w;
    o.height = h;
    // Stored words as the file reader takes them.
    o.fill = parse_colour(Json(fill), Colour::black);
    // The two fallbacks differ on purpose of the cases below: the unknown word "pink" gives black
    // as a fill but no outline as a stroke.
    o.stroke = parse_colour(Json(stroke), Colour::transparent);
    o.stroke_width = stroke_width;
    return o;
}
}  // namespace

// Each case compares the whole layer as text, one line per pixel row: # is black, o is white and a
// dot is clear.
TEST(RectRenderer, RingsFillAndColourModes)
{
    struct Case { double w, h; const char* fill; const char* stroke; double sw; const char* art; };
    // The expected ring count is the smaller of the stroke width and half the shorter side in
    // whole numbers. 5 × 5 with width 5 gives 5 / 2 = 2 rings and leaves one centre pixel, 4 × 4
    // also gives 2 but leaves nothing, and 3 × 1 gives 1 / 2 = 0, so only the fill shows. A
    // transparent stroke leaves the fill in place up to the edge instead of cutting a clear frame.
    const Case cases[] = {
        {5, 5, "white", "black", 5, "#####\n#####\n##o##\n#####\n#####\n"},  // two rings, centre kept
        {4, 4, "white", "black", 5, "####\n####\n####\n####\n"},
        {3, 1, "white", "black", 2, "ooo\n"},                                  // no inside: fill only
        {3, 3, "transparent", "black", 1, "###\n#.#\n###\n"},                  // hollow frame
        {3, 2, "black", "white", 0, "###\n###\n"},                             // width 0: no outline
        {2, 2, "  WHITE ", "pink", 3, "oo\noo\n"},                             // trimmed fill, unknown stroke
        {2, 1, "pink", "transparent", 1, "##\n"},                              // unknown fill: black
        {2.9, 1.9, "black", "none", 1, "##\n"},                                // sizes truncated
        {-4, 0, "black", "none", 1, "#\n"},                                    // at least 1 × 1
    };
    for (const auto& c : cases) {
        const auto r = render_rect_object(rect(c.w, c.h, c.fill, c.stroke, c.sw));
        // The result may be empty, and an empty one must not be dereferenced, so this check ends
        // the test instead of merely recording a failure.
        ASSERT_TRUE(r);
        EXPECT_EQ(layer_art(r->layer), c.art) << c.w << "x" << c.h << " " << c.fill << "/" << c.stroke;
    }
}

// A quarter turn swaps the sides of the 120 × 60 rectangle. The position is the top left corner of
// what is drawn after the turn, so the box runs from 10 to 10 + 60 = 70 across and from 5 to 5 +
// 120 = 125 down, with no shift around the centre of the unturned shape.
TEST(RectRenderer, RotationTurnsTheLayerAndPositionIsTheTurnedBox)
{
    LayoutObject o = rect(120, 60, "black", "transparent", 2);
    o.rotation = 90;
    o.x = 10;
    o.y = 5;
    const auto r = render_object(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->layer.width(), 60);
    EXPECT_EQ(r->layer.height(), 120);
    EXPECT_EQ(r->box, (DrawnBox{10, 5, 70, 125}));

    // At 45 degrees the layer is the box around the tilted rectangle, so its corner pixel lies
    // outside the shape and has to stay clear although the fill is black.
    o.rotation = 45;
    const auto turned = render_object(o);
    EXPECT_EQ(turned->layer.at(0, 0), CLEAR_WHITE);

    // With only the type set, the box shows the position and size used for a record that gives
    // none: 20 + 120 = 140 and 20 + 60 = 80.
    LayoutObject bare;
    bare.type = ObjectKind::rect;
    const auto d = render_object(bare);
    EXPECT_EQ(d->box, (DrawnBox{20, 20, 140, 80}));  // 120 × 60 at (20, 20)
}

// Dark pixels are drawn as ink, light and fully transparent ones take the background. The same
// four columns are drawn under several settings, so each expected row shows which pixels belong to
// which group.
TEST(ImageRenderer, ThresholdsLuminanceAt190AndTransparentTakesTheBackground)
{
    // Columns: luminance 189, 190, black stored under full transparency, white.
    const auto bytes = picture_bytes(4, 1, [](int x, int) -> QRgb {
        switch (x) {
        // Equal channels make the luminance the channel value itself, so the first two columns sit
        // directly on either side of the limit: 189 counts as dark, 190 as light.
        case 0: return qRgb(189, 189, 189);
        case 1: return qRgb(190, 190, 190);
        case 2: return qRgba(0, 0, 0, 0);
        default: return qRgb(255, 255, 255);
        }
    });
    LayoutObject o = image_object(bytes);
    auto r = render_object(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(layer_art(r->layer), "#...\n");
    EXPECT_EQ(r->box, (DrawnBox{0, 0, 4, 1}));

    // Inverting turns the ink white and leaves the background alone. On a white background the two
    // look the same, so the transparent one that follows is what tells ink from background.
    o.invert = true;
    o.background = Colour::white;
    EXPECT_EQ(layer_art(render_object(o)->layer), "oooo\n");
    o.background = Colour::transparent;
    EXPECT_EQ(layer_art(render_object(o)->layer), "o...\n");
    o.invert = false;
    // Without inversion a black background hides the ink in the same way. The third column must
    // turn black here because of the background, not because of its stored colour.
    o.background = Colour::black;
    EXPECT_EQ(layer_art(render_object(o)->layer), "####\n");
}

// Pins the order of the steps: threshold, resize, flips, turn. Each step is checked with a picture
// whose result would differ if its neighbour ran first.
TEST(ImageRenderer, ThresholdComesBeforeTheResizeAndFlipsBeforeTheTurn)
{
    // 6 × 2: a 1-pixel black column at x = 1 that a smoothing resize would lose.
    const auto bytes = picture_bytes(6, 2, [](int x, int y) { return (x == 1 || (x == 5 && y == 0)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    LayoutObject o = image_object(bytes);
    o.background = Colour::white;
    // The sampled places are the target pixel centres scaled up: (0 + 0.5) × 6 / 3 = 1, then 3 and
    // 5 across, and (0 + 0.5) × 2 / 1 = 1 down. The black pixel at (5, 0) tells the rows apart,
    // since sampling row 0 would give #o# instead.
    o.width = 3;
    o.height = 1;
    EXPECT_EQ(layer_art(render_object(o)->layer), "#oo\n");  // samples x = 1, 3, 5 of row 1

    o.width.reset();
    o.height.reset();
    EXPECT_EQ(render_object(o)->layer.width(), 6);  // the picture's own size

    o.flip_h = true;
    EXPECT_EQ(layer_art(render_object(o)->layer), "#ooo#o\noooo#o\n");
    o.flip_h = false;
    o.flip_v = true;
    EXPECT_EQ(layer_art(render_object(o)->layer), "o#oooo\no#ooo#\n");

    // Mirrored left to right, then turned by 90: shows mirrored top to bottom.
    o.flip_v = false;
    o.flip_h = true;
    // The turn is clockwise: each column, read from bottom to top, becomes a row. Column 0 of the
    // mirrored picture has # above o and gives the first row o#. Turning first and mirroring
    // afterwards would put the ## row second instead of fifth.
    o.rotation = 90;
    const Layer turned = render_object(o)->layer;
    ASSERT_EQ(turned.width(), 2);
    ASSERT_EQ(turned.height(), 6);
    EXPECT_EQ(layer_art(turned), "o#\noo\noo\noo\n##\noo\n");
}

// The corner of a picture turned by 45 degrees is not covered by any picture pixel, so it shows
// what the turn fills in: clear without a background, otherwise the opaque background colour. The
// picture is wholly black, so white there cannot come from its own pixels.
TEST(ImageRenderer, RotationFillFollowsTheBackground)
{
    const auto bytes = picture_bytes(10, 10, [](int, int) { return qRgb(0, 0, 0); });
    LayoutObject o = image_object(bytes);
    o.rotation = 45;
    EXPECT_EQ(render_object(o)->layer.at(0, 0), CLEAR_WHITE);
    o.background = Colour::black;
    EXPECT_EQ(render_object(o)->layer.at(0, 0), OPAQUE_BLACK);
    o.background = Colour::white;
    EXPECT_EQ(render_object(o)->layer.at(0, 0), OPAQUE_WHITE);
}

TEST(ImageRenderer, ReadsTheCommonFormatsAndBase64)
{
    for (const char* format : {"PNG", "JPEG", "BMP", "GIF", "WEBP"}) {
        // Qt reads GIF but does not write it, so the GIF comes ready made while the others are
        // encoded here. It has to be dark at (1, 4) and light at (6, 4) like the encoded ones.
        const auto bytes = std::string(format) == "GIF"
            ? std::make_shared<const std::vector<std::uint8_t>>(lumeva::test::tiny_gif())
            : picture_bytes(8, 8, [](int x, int) { return x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }, format);
        const auto r = render_object(image_object(bytes));
        ASSERT_TRUE(r) << format;
        // Both points are some pixels away from the edge at x = 4, where lossy formats such as
        // JPEG may blur black into white.
        EXPECT_EQ(r->layer.at(1, 4), OPAQUE_BLACK) << format;
        EXPECT_EQ(r->layer.at(6, 4).a, 0) << format;
    }
    // A file's Base64 text is the picture.
    const auto r = render_object(picture_from_file_text(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg=="));
    ASSERT_TRUE(r);
    EXPECT_EQ(layer_art(r->layer), "#\n");
}

// Every case is drawn with both a plain threshold and an error-spreading mode, because the failure
// and its wording must not depend on which shading path reads the picture.
TEST(ImageRenderer, PictureDataThatIsThereButDoesNotDecodeIsUnreadable)
{
    // Damaged picture files, bytes of no format of ours, and Base64 text that
    // gives no bytes (as loading leaves it: the text kept, the bytes empty): in
    // every shading a picture that cannot be read, with the reason.
    struct Case {
        std::string what;
        ImageBytes bytes;
        // When set, the record is loaded from a layout file with this text and the bytes of the
        // case play no part.
        std::optional<std::string> base64;
        std::string reason;
    };
    const auto bytes = [](std::vector<std::uint8_t> b) {
        return std::make_shared<const std::vector<std::uint8_t>>(std::move(b));
    };
    const std::string bad_base64 = "die Base64-Daten sind ungültig";
    // TWE is three characters without the = that would complete its group of four. TWFu is a whole
    // group, so there only the letter after it is at fault. All three texts must end in the same
    // reason.
    std::vector<Case> cases = {
        {"three bytes", bytes({1, 2, 3}), std::nullopt, "unbekanntes Format (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"},
        {"Base64 with wrong padding", bytes({}), "TWE", bad_base64},
        {"Base64 beyond ASCII", bytes({}), "TWFu\u00e4", bad_base64},
        {"no letter of the alphabet", bytes({}), "!!", bad_base64},
    };
    for (const auto& d : test::damaged_pictures()) cases.push_back({d.what, d.bytes, std::nullopt, d.reason});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutObject o;
        o.type = ObjectKind::image;
        o.image_bytes = c.bytes;
        // Replaces the whole record, including the type and bytes set just before. The shading is
        // therefore set only afterwards, inside the loop.
        if (c.base64) o = picture_from_file_text(*c.base64);
        for (const Dither dither : {Dither::Threshold, Dither::Atkinson}) {
            o.dither = dither;
            try {
                render_object(o);
                // Reached only if nothing was thrown. It records a failure without leaving the
                // loops, so the remaining cases still run.
                ADD_FAILURE() << "drawn as if nothing were wrong (" << dither_name(dither) << ")";
            } catch (const UnreadablePicture& e) {
                EXPECT_EQ(e.what(), c.reason);
            }
        }
    }
}

// Separates "there is no picture" from "there is one that cannot be read". Empty bytes alone draw
// nothing without an error, but empty bytes next to a kept, non-empty text are an error, as "!!"
// shows.
TEST(ImageRenderer, NoBytesDrawNothingAndBytesThatDoNotDecodeAreAnError)
{
    const auto bytes = [](std::vector<std::uint8_t> b) { return std::make_shared<const std::vector<std::uint8_t>>(std::move(b)); };
    // "not a picture at all" has 16 letters once the spaces are skipped, four whole groups, so it
    // decodes and fails only on the format. "iVBORw0KGgoAA" has 13 characters, three groups and
    // one left over, and already fails as Base64.
    const struct {
        const char* name;
        const char* base64;  // read from a layout file; nullptr: the record holds bytes
        ImageBytes bytes;
        const char* reason;  // nullptr: nothing is drawn, without an error
    } cases[] = {
        {"no picture", nullptr, nullptr, nullptr},
        {"empty Base64", "", nullptr, nullptr},
        {"Base64 of nothing but skipped characters", "!!", nullptr, "Base64"},
        {"empty bytes", nullptr, bytes({}), nullptr},
        {"Base64 of no picture", "not a picture at all", nullptr, "unbekanntes Format"},
        {"Base64 cut inside a group, as a file leaves it", "iVBORw0KGgoAA", nullptr, "Base64"},
        {"GIF header only", nullptr, bytes({'G', 'I', 'F', '8', '9', 'a', 1}), "die GIF-Daten sind beschädigt"},
    };
    for (const auto& c : cases) {
        LayoutObject o;
        o.type = ObjectKind::image;
        o.image_bytes = c.bytes;
        if (c.base64) o = picture_from_file_text(c.base64);
        // No reason means an empty result is expected. An exception here would leave the test, so
        // the call also checks that none is thrown.
        if (!c.reason) {
            EXPECT_FALSE(render_object(o)) << c.name;
            continue;
        }
        try {
            render_object(o);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const LumevaError& e) {
            // Looks for the reason anywhere in the message, so the text around it may vary.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// The size must be judged from the header alone: with no pixel data present, a decoder that went
// on would report damaged data and not the size.
TEST(ImageRenderer, HugeDeclaredPictureIsRefusedWithoutAllocating)
{
    // A PNG header that claims 100000 × 100000 pixels, with no real data behind it.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0};
    // CRC of the IHDR chunk
    const std::uint32_t crc = 0x27309C9F;
    // PNG stores numbers with the high byte first, so this appends 0x27, 0x30, 0x9C, 0x9F.
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
    // A data chunk of length 2 that holds only the start of a zlib stream, followed by four zero
    // bytes where its CRC stands.
    const std::vector<std::uint8_t> idat = {0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0, 0, 0};
    png.insert(png.end(), idat.begin(), idat.end());
    LayoutObject o = image_object(std::make_shared<const std::vector<std::uint8_t>>(png));
    try {
        render_object(o);
        ADD_FAILURE() << "a 100000 × 100000 picture was not refused";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("zu groß"), std::string::npos) << e.what();
    }

    // A huge target size for a small picture is refused with a message.
    LayoutObject big = image_object(picture_bytes(2, 2, [](int, int) { return qRgb(0, 0, 0); }));
    // The 2 × 2 source is far below the limit on declared sizes, so this refusal has to come from
    // the target of 1e18 pixels.
    big.width = 1e9;
    big.height = 1e9;
    EXPECT_THROW(render_object(big), LumevaError);
}

// The first two drawings share one byte vector, while the copy holds equal bytes in a vector of
// its own. Whether decoded pictures are found again by address or by content, all three layers
// must be equal.
TEST(ImageRenderer, CachedDecodingGivesTheSamePixelsAsAFreshOne)
{
    const auto bytes = picture_bytes(33, 17, [](int x, int y) { return qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256); });
    LayoutObject o = image_object(bytes);
    const Layer first = render_object(o)->layer;
    const Layer again = render_object(o)->layer;
    LayoutObject copy = image_object(std::make_shared<const std::vector<std::uint8_t>>(*bytes));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, render_object(copy)->layer);
}

namespace {

// FNV-1a over the layer's size and pixel bytes.
std::uint64_t layer_digest(const Layer& layer)
{
    std::uint64_t h = 1469598103934665603ull;
    // The digests recorded further down hold only for exactly this mixing and this byte order. Any
    // change here means recording all of them anew.
    const auto mix = [&](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    // The size goes in first, so that a 2 × 3 and a 3 × 2 layer with the same run of pixels
    // differ. Shifting the bytes out low first gives the same digest on every byte order.
    for (int v : {layer.width(), layer.height()})
        for (int s = 0; s < 32; s += 8) mix(static_cast<std::uint8_t>(v >> s));
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            // Alpha and the colour under clear pixels count too, so clear white and clear black
            // give different digests.
            for (std::uint8_t b : {p.r, p.g, p.b, p.a}) mix(b);
        }
    return h;
}

}  // namespace

TEST(ImageRenderer, ThresholdModeDrawsOpaquePicturesAsItAlwaysHas)
{
    // Digests of layers drawn by the threshold mode before shading learnt to
    // work after the turn: an opaque picture must keep every pixel.
    const auto pixel = [](int x, int y) { return qRgb((x * 41 + y * 3) % 256, (y * 67 + x) % 256, (x * y * 29) % 256); };
    const ImageBytes png = picture_bytes(37, 23, pixel);
    // JPEG is lossy, so its digests also depend on the codec that writes and reads it, not just on
    // the drawing.
    const ImageBytes jpeg = picture_bytes(37, 23, pixel, "JPEG");
    // A width or height of 0 leaves the picture's own size, and an absent threshold leaves the
    // shading of the record untouched.
    struct Case {
        const char* name;
        bool use_jpeg;
        int w, h;
        bool flip_h, flip_v;
        double rotation;
        std::optional<int> threshold;
        bool invert;
        const char* background;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"own size", false, 0, 0, false, false, 0, std::nullopt, false, "transparent", 0x1e8df5a5183c361},
        {"enlarged and white", false, 80, 41, false, false, 0, std::nullopt, false, "white", 0x586c0502da86f24f},
        {"reduced, inverted on black", false, 19, 9, false, false, 0, std::nullopt, true, "black", 0x5f6c754c0c6ac28c},
        {"flipped both ways", false, 50, 30, true, true, 0, std::nullopt, false, "white", 0xf07204f8e83bcad7},
        {"quarter turn", false, 50, 30, true, false, 90, std::nullopt, false, "transparent", 0xeb1473306f3e929f},
        {"turned 30 degrees", false, 61, 40, false, true, 30, std::nullopt, false, "white", 0x4cd890bf26b58aa8},
        {"turned 45 degrees on black", false, 40, 40, false, false, 45, std::nullopt, true, "black", 0x516187f3e4feaceb},
        {"turned -17.5 degrees", false, 0, 0, true, false, -17.5, std::nullopt, false, "transparent", 0x37a52e6e2d2a4783},
        {"own threshold", false, 60, 33, false, false, 0, 100, false, "white", 0x7269ee210a7c4f06},
        {"own threshold turned", false, 60, 33, true, false, 200, 230, false, "transparent", 0x2f8bd084ecb02cda},
        {"JPEG", true, 0, 0, false, false, 0, std::nullopt, false, "white", 0x398e7c354f9c533c},
        {"JPEG turned", true, 70, 50, false, true, 12, std::nullopt, false, "black", 0x7c73caf55147c073},
        {"JPEG own threshold", true, 70, 50, false, false, 300, 64, true, "white", 0x8817e0cf891f0725},
    };
    for (const Case& c : cases) {
        LayoutObject o = image_object(c.use_jpeg ? jpeg : png);
        if (c.w) o.width = c.w;
        if (c.h) o.height = c.h;
        o.flip_h = c.flip_h;
        o.flip_v = c.flip_v;
        o.rotation = c.rotation;
        // Sets mode and limit together, so these cases use the given limit in place of the one for
        // records that name none.
        if (c.threshold) {
            o.dither = Dither::Threshold;
            o.threshold = *c.threshold;
        }
        o.invert = c.invert;
        o.background = parse_colour(Json(c.background), Colour::transparent);
        const auto r = render_object(o);
        ASSERT_TRUE(r) << c.name;
        // On a mismatch the actual digest is printed in hex, the notation of the table, for
        // comparison.
        EXPECT_EQ(layer_digest(r->layer), c.digest) << c.name << " 0x" << std::hex << layer_digest(r->layer);
    }
}
