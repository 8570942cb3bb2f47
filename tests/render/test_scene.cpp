// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/display.h"
#include "model/errors.h"
#include "model/value_cleaning.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "render/png.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumeva;

namespace {
// Without a stroke the whole w × h area shows the fill alone, so tests can reason about single
// pixels. An unknown fill word would give black.
LayoutObject rect_at(const std::string& id, double x, double y, double w, double h, const char* fill)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::rect;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.fill = parse_colour(Json(fill), Colour::black);
    o.stroke = Colour::transparent;
    return o;
}

// The image already has the display's size, so the bitmap conversion does not scale it and the
// pixel keeps its place.
RgbImage with_pixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbImage img(DISPLAY_W, DISPLAY_H, 255);
    img.pixel(x, y)[0] = r;
    img.pixel(x, y)[1] = g;
    img.pixel(x, y)[2] = b;
    return img;
}
}  // namespace

// A set bit in the tag's bitmap means white: a white picture is all 0xFF and a black one all 0x00.
TEST(Scene, EmptyLayoutIsWhiteWithNoBoxes)
{
    ObjectStore store;
    DrawnBoxMap boxes;
    const RgbImage img = compose_scene(store, &boxes);
    EXPECT_EQ(img, RgbImage(DISPLAY_W, DISPLAY_H, 255));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(image_to_dmn_bytes(img), std::vector<std::uint8_t>(TAG_BITMAP_BYTES, 0xFF));
    EXPECT_EQ(image_to_dmn_bytes(RgbImage(DISPLAY_W, DISPLAY_H, 0)), std::vector<std::uint8_t>(TAG_BITMAP_BYTES, 0x00));
}

TEST(Scene, FrontObjectCoversTheOneBehindExceptWhereClear)
{
    // Each object is added in front of those before it. Pixel (7, 2) lies in both the black
    // square, 0 to 9, and the white one, 5 to 14, and so shows the white one. Pixel (1, 6) lies
    // under the clear square and stays black.
    ObjectStore store;
    store.add_front(rect_at("back0001", 0, 0, 10, 10, "black"));
    store.add_front(rect_at("frnt0001", 5, 0, 10, 10, "white"));
    store.add_front(rect_at("hole0001", 0, 5, 3, 3, "transparent"));
    DrawnBoxMap boxes;
    const RgbImage img = compose_scene(store, &boxes);
    EXPECT_EQ(img.pixel(2, 2)[0], 0);     // back only
    EXPECT_EQ(img.pixel(7, 2)[0], 255);   // front covers back
    EXPECT_EQ(img.pixel(1, 6)[0], 0);     // the clear object shows what is behind
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes.entries()[0].first, "back0001");  // composition order: back to front
    EXPECT_EQ(boxes.entries()[2].first, "hole0001");

    // Raising the back object to the front changes the picture.
    ASSERT_TRUE(store.set_object_order({"back0001", "frnt0001", "hole0001"}));
    EXPECT_EQ(compose_scene(store).pixel(7, 2)[0], 0);
}

// The square from -5 ends at -5 + 10 = 5, and the end is exclusive: (4, 4) is its last black pixel
// and (5, 5) is white. The boxes keep the full, unclipped extent, even for an object that lies
// wholly off the display.
TEST(Scene, ClipsAtTheEdgesAndKeepsBoxesOfInvisibleObjects)
{
    ObjectStore store;
    store.add_front(rect_at("edge0001", -5, -5, 10, 10, "black"));
    store.add_front(rect_at("away0001", 1000, 1000, 10, 10, "black"));
    DrawnBoxMap boxes;
    const RgbImage img = compose_scene(store, &boxes);
    EXPECT_EQ(img.pixel(4, 4)[0], 0);
    EXPECT_EQ(img.pixel(5, 5)[0], 255);
    ASSERT_NE(boxes.find("away0001"), nullptr);
    EXPECT_EQ(*boxes.find("away0001"), (DrawnBox{1000, 1000, 1010, 1010}));
    EXPECT_EQ(*boxes.find("edge0001"), (DrawnBox{-5, -5, 5, 5}));
}

// The map is filled by a first, successful composition. The second one draws the good object
// before or beside the refused one, yet must not change the caller's map when it throws.
TEST(Scene, AFailingObjectLeavesTheEarlierBoxesAlone)
{
    ObjectStore store;
    store.add_front(rect_at("good0001", 0, 0, 5, 5, "black"));
    DrawnBoxMap boxes;
    compose_scene(store, &boxes);
    store.add_front(rect_at("huge0001", 0, 0, 1e9, 1e9, "black"));
    EXPECT_THROW(compose_scene(store, &boxes), LumevaError);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.find("good0001"), nullptr);
}

TEST(Scene, LayersBeyondTheSceneBudgetAreRefusedAsAWhole)
{
    // Each 7000 × 5000 rectangle passes the layer limit; six of them together
    // (210 megapixels) are more than one composition draws.
    ObjectStore store;
    // Each layer is 35 megapixels, so five make 175 and pass while the sixth brings 210, above the
    // limit of 200. The whole layer counts, although only a small part of it falls on the display.
    for (int i = 0; i < 5; ++i) store.add_front(rect_at("big0000" + std::to_string(i), -3000, -2000, 7000, 5000, "black"));
    EXPECT_NO_THROW(compose_scene(store));
    store.add_front(rect_at("big00005", -3000, -2000, 7000, 5000, "black"));
    try {
        compose_scene(store);
        ADD_FAILURE() << "composed 210 megapixels of layers";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Das Layout ist zu aufwendig zum Zeichnen: seine Objekte ergeben zusammen mehr als "
                               "200 Megapixel");
    }
}

// The expected values follow byte = (295 - x) × 16 + (127 - y) / 8, with the highest bit for the
// lowest row of each eight. For (0, 7) that is 4720 + 120 / 8 = 4735 with no remainder, so the top
// bit is cleared: 0x7F. For (295, 120) the remainder is 7, which clears the lowest bit: 0xFE.
TEST(TagBitmap, ColumnOrderFromTheRightAndRowsFromTheBottom)
{
    struct Case { int x, y; std::size_t byte; std::uint8_t value; };
    const Case cases[] = {
        {295, 127, 0, 0x7F}, {295, 120, 0, 0xFE}, {295, 119, 1, 0x7F}, {295, 0, 15, 0xFE},
        {294, 127, 16, 0x7F}, {0, 7, 4735, 0x7F}, {0, 0, 4735, 0xFE},
    };
    for (const auto& c : cases) {
        const auto bits = image_to_dmn_bytes(with_pixel(c.x, c.y, 0, 0, 0));
        // Checks every byte, not just the expected one, so that a black pixel clears one bit and
        // touches nothing else.
        for (std::size_t i = 0; i < bits.size(); ++i)
            ASSERT_EQ(bits[i], i == c.byte ? c.value : 0xFF) << "pixel " << c.x << "," << c.y << " byte " << i;
    }
}

// Only the first bit is looked at, which belongs to pixel (295, 127). With the weights 0.299,
// 0.587 and 0.114, the colour (1, 205, 69) gives 0.299 + 120.335 + 7.866 = 128.5, which rounds to
// 128 and is not above the limit. Pure red gives about 76 and is dark, pure green about 150 and is
// light.
TEST(TagBitmap, LuminanceAbove128IsLight)
{
    struct Case { std::uint8_t r, g, b; std::uint8_t byte0; };
    const Case cases[] = {
        {128, 128, 128, 0x7F}, {129, 129, 129, 0xFF}, {1, 205, 69, 0x7F},  // 128.5 rounds to even: dark
        {255, 0, 0, 0x7F}, {0, 255, 0, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image_to_dmn_bytes(with_pixel(295, 127, c.r, c.g, c.b))[0], c.byte0) << int(c.r) << "," << int(c.g);
}

TEST(TagBitmap, OtherSizesAreScaledFirst)
{
    // Twice the tag's size, black only in its bottom right sixteenth: scaled, the
    // black lands in the tag's bottom right sixteenth; a crop from the corner or
    // the centre would leave the tag white.
    auto black_corner = [](int w, int h) {
        // The black part starts at three quarters of each side. On a 592 × 256 image that is (444,
        // 192), which halves exactly to (222, 96), the start in the 296 × 128 image, so the edge
        // falls between tag pixels and both bitmaps can be equal.
        RgbImage img(w, h, 255);
        for (int y = h * 3 / 4; y < h; ++y)
            for (int x = w * 3 / 4; x < w; ++x) img.pixel(x, y)[0] = img.pixel(x, y)[1] = img.pixel(x, y)[2] = 0;
        return img;
    };
    EXPECT_EQ(image_to_dmn_bytes(black_corner(2 * DISPLAY_W, 2 * DISPLAY_H)),
              image_to_dmn_bytes(black_corner(DISPLAY_W, DISPLAY_H)));
}

// PNG is lossless, so the picture read back must match in every pixel rather than roughly.
TEST(Png, ExportReadsBackAsTheSamePicture)
{
    ObjectStore store;
    store.add_front(rect_at("r0000001", 10, 10, 50, 20, "black"));
    const RgbImage img = compose_scene(store);
    const auto back = decode_rgb(encode_png(img));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);
}

// The largest and smallest 64-bit values would overflow as soon as a width is added to them.
// Drawing limits them to NUMBER_LIMIT, which is still far off the display, so the picture stays
// white.
TEST(Scene, WholeNumbersBeyondTheDrawingRangeAreClampedOnlyForDrawing)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    ObjectStore store;
    LayoutObject far = rect_at("far00001", 0, 0, 3, 3, "black");
    far.x = max;
    far.y = std::numeric_limits<std::int64_t>::min();
    store.add_front(far);
    DrawnBoxMap boxes;
    EXPECT_EQ(compose_scene(store, &boxes), RgbImage(DISPLAY_W, DISPLAY_H, 255));
    ASSERT_NE(boxes.find("far00001"), nullptr);
    EXPECT_EQ(boxes.find("far00001")->x1, NUMBER_LIMIT);
    EXPECT_EQ(boxes.find("far00001")->y1, -NUMBER_LIMIT);
    // Reads the value back as a whole number: the limit applies to the drawing only, and the
    // stored record must not lose the original.
    EXPECT_EQ(store.get_object(std::string("far00001"))->x->whole(), max);  // the record keeps its value

    // A size is different from a position: even after clamping it asks for too large a layer, so
    // the composition is refused.
    LayoutObject huge = rect_at("huge0001", 0, 0, 3, 3, "black");
    huge.width = max;
    store.add_front(huge);
    EXPECT_THROW(compose_scene(store), LumevaError);
}

// Adding an id twice keeps both entries, hence the size of 3, and a lookup returns the earlier
// one. An id that was not added gives a null pointer.
TEST(Scene, DrawnBoxMapFindsTheFirstBoxOfAnId)
{
    DrawnBoxMap boxes;
    boxes.add("a", {1, 2, 3, 4});
    boxes.add("b", {5, 6, 7, 8});
    boxes.add("a", {9, 9, 9, 9});
    const DrawnBoxMap copy = boxes;
    // The same lookups run on a copy, which has to carry over the entries, their order and
    // whatever is used to find them.
    for (const DrawnBoxMap* m : {static_cast<const DrawnBoxMap*>(&boxes), &copy}) {
        ASSERT_EQ(m->size(), 3u);
        ASSERT_NE(m->find("a"), nullptr);
        EXPECT_EQ(m->find("a")->x1, 1);
        EXPECT_EQ(m->find("b")->y2, 8);
        EXPECT_EQ(m->find("c"), nullptr);
    }
}

namespace {

LayoutObject picture_at(const std::string& id, double x, ImageBytes bytes)
{
    LayoutObject o = test::image_object(std::move(bytes));
    o.id = id;
    o.x = x;
    o.y = 0;
    return o;
}

// The fixed 60 × 40 size gives the placeholder tests a box with known numbers. Tests make the
// object fail through its content: 4000 lower-case letters are more than the largest QR code
// holds.
LayoutObject qr_at(const std::string& id, double x, double y, std::string content)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::qr;
    o.x = x;
    o.y = y;
    o.width = 60;
    o.height = 40;
    o.content = std::move(content);
    return o;
}

}  // namespace

// The expected picture and boxes come from the same store with the two failing objects removed, so
// skipping them must leave no trace. Problems are listed from back to front, and each kind is
// counted by itself: the rectangle in between does not stop pic00002 from being the second
// picture.
TEST(Scene, ObjectsThatCannotBeDrawnAreNamedAndTheRestIsDrawn)
{
    const auto gif = std::make_shared<const std::vector<std::uint8_t>>(test::tiny_gif());
    const ImageBytes damaged = test::damaged_pictures().front().bytes;
    // Added back to front: the names count each kind in that order.
    ObjectStore store;
    store.add_front(picture_at("pic00001", 0, gif));
    store.add_front(rect_at("rect0001", 100, 10, 40, 40, "black"));
    store.add_front(picture_at("pic00002", 20, damaged));
    store.add_front(qr_at("qr000001", 150, 20, std::string(4000, 'a')));
    store.add_front(picture_at("pic00003", 200, gif));

    // Works on a copy, because the original has to keep its failing objects for the composition
    // that follows.
    ObjectStore without = store;
    without.remove("pic00002");
    without.remove("qr000001");
    DrawnBoxMap expected_boxes;
    const RgbImage expected = compose_scene(without, &expected_boxes);

    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    const RgbImage picture = compose_scene(store, &boxes, problems);
    EXPECT_EQ(picture, expected);
    EXPECT_EQ(boxes.entries(), expected_boxes.entries());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].id, "pic00002");
    EXPECT_EQ(problems[0].name, "Bild 2");
    EXPECT_EQ(problems[0].message, "Bild 2 kann nicht gelesen werden: die PNG-Daten sind beschädigt");
    EXPECT_EQ(problems[0].reason, "die PNG-Daten sind beschädigt");
    EXPECT_EQ(problems[1].name, "QR-Code 1");
    // A search that may match only at position 0 is a test for the beginning of the text; the
    // message may go on after it.
    EXPECT_EQ(problems[1].message.rfind("QR-Code 1 kann nicht gezeichnet werden: Der QR-Code-Inhalt ist zu lang", 0), 0u)
        << problems[1].message;

    // A caller that takes no problems gets the first one as its failure, and its
    // map stays as it was.
    DrawnBoxMap untouched;
    // This entry belongs to no object in the store, so finding it alone afterwards shows that the
    // failed composition neither cleared the map nor added to it.
    untouched.add("old", {1, 2, 3, 4});
    try {
        compose_scene(store, &untouched);
        ADD_FAILURE() << "composed as if nothing were wrong";
    } catch (const LumevaError& e) {
        EXPECT_EQ(std::string(e.what()), problems[0].message);
    }
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_NE(untouched.find("old"), nullptr);
}

TEST(Scene, PlaceholderMarksTheBoxOfAnObjectThatCannotBeDrawn)
{
    ObjectStore store;
    store.add_front(qr_at("qr000001", 10, 20, std::string(4000, 'a')));
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    RgbImage picture = compose_scene(store, &boxes, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(picture, RgbImage(DISPLAY_W, DISPLAY_H, 255));
    EXPECT_TRUE(boxes.empty());

    // Placeholders are a step of their own after composing, which left the picture white and the
    // map empty. This call draws the frame and adds the box: 10 + 2 = 12 and 20 - 2 = 18, then 12
    // + 60 = 72 and 18 + 40 = 58.
    draw_problem_placeholders(picture, store, problems, &boxes);
    // The QR code's box, moved by its render offset (2, −2), can be picked.
    ASSERT_NE(boxes.find("qr000001"), nullptr);
    EXPECT_EQ(*boxes.find("qr000001"), (DrawnBox{12, 18, 72, 58}));
    // A dashed frame of 2 pixels along the inside of the box over its white
    // background: dashes from each corner, gaps between, nothing inside or outside.
    const auto dark = [&](int x, int y) { return picture.pixel(x, y)[0] == 0; };
    // The right and bottom ends are exclusive, so the last frame pixel is (71, 57). A dash covers
    // six pixels from its corner, 12 to 17 across and 18 to 23 down; the light points below start
    // right after it at 18 and 24.
    for (auto [x, y] : {std::pair{12, 18}, {13, 19}, {17, 18}, {71, 57}, {70, 56}, {12, 57}, {71, 18}, {12, 23}})
        EXPECT_TRUE(dark(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{18, 18}, {21, 18}, {14, 20}, {40, 38}, {11, 18}, {72, 58}, {12, 24}})
        EXPECT_FALSE(dark(x, y)) << x << "," << y;

    // A box far larger than the display, turned, draws only its part on the
    // display and keeps its whole extent in the map.
    LayoutObject huge = qr_at("qr000002", -5, -5, std::string(4000, 'b'));
    huge.width = 1e9;
    huge.height = 1e9;
    huge.rotation = 30;
    store.add_front(huge);
    RgbImage second(DISPLAY_W, DISPLAY_H, 255);
    DrawnBoxMap more;
    // Passing no map is allowed when only the problems are wanted. The list still holds one entry
    // from before, so a size of 2 afterwards means it was replaced and not extended.
    compose_scene(store, nullptr, problems);
    ASSERT_EQ(problems.size(), 2u);
    draw_problem_placeholders(second, store, problems, &more);
    ASSERT_NE(more.find("qr000002"), nullptr);
    EXPECT_GT(more.find("qr000002")->x2, DISPLAY_W);
    EXPECT_TRUE(second.pixel(0, 0)[0] == 255);  // the frame lies far outside: the display shows the inside
}
