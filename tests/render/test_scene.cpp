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
LayoutObject rect_at(const std::string& id, double x, double y, double w, double h, const char* fill)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::rect;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.fill = fill;
    o.stroke = "transparent";
    return o;
}

RgbImage with_pixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbImage img(DISPLAY_W, DISPLAY_H, 255);
    img.pixel(x, y)[0] = r;
    img.pixel(x, y)[1] = g;
    img.pixel(x, y)[2] = b;
    return img;
}
}  // namespace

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

TEST(TagBitmap, ColumnOrderFromTheRightAndRowsFromTheBottom)
{
    struct Case { int x, y; std::size_t byte; std::uint8_t value; };
    const Case cases[] = {
        {295, 127, 0, 0x7F}, {295, 120, 0, 0xFE}, {295, 119, 1, 0x7F}, {295, 0, 15, 0xFE},
        {294, 127, 16, 0x7F}, {0, 7, 4735, 0x7F}, {0, 0, 4735, 0xFE},
    };
    for (const auto& c : cases) {
        const auto bits = image_to_dmn_bytes(with_pixel(c.x, c.y, 0, 0, 0));
        for (std::size_t i = 0; i < bits.size(); ++i)
            ASSERT_EQ(bits[i], i == c.byte ? c.value : 0xFF) << "pixel " << c.x << "," << c.y << " byte " << i;
    }
}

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
        RgbImage img(w, h, 255);
        for (int y = h * 3 / 4; y < h; ++y)
            for (int x = w * 3 / 4; x < w; ++x) img.pixel(x, y)[0] = img.pixel(x, y)[1] = img.pixel(x, y)[2] = 0;
        return img;
    };
    EXPECT_EQ(image_to_dmn_bytes(black_corner(2 * DISPLAY_W, 2 * DISPLAY_H)),
              image_to_dmn_bytes(black_corner(DISPLAY_W, DISPLAY_H)));
}

TEST(Png, ExportReadsBackAsTheSamePicture)
{
    ObjectStore store;
    store.add_front(rect_at("r0000001", 10, 10, 50, 20, "black"));
    const RgbImage img = compose_scene(store);
    const auto back = decode_rgb(encode_png(img));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);
}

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
    EXPECT_EQ(store.get_object(std::string("far00001"))->x->whole(), max);  // the record keeps its value

    LayoutObject huge = rect_at("huge0001", 0, 0, 3, 3, "black");
    huge.width = max;
    store.add_front(huge);
    EXPECT_THROW(compose_scene(store), LumevaError);
}

TEST(Scene, DrawnBoxMapFindsTheFirstBoxOfAnId)
{
    DrawnBoxMap boxes;
    boxes.add("a", {1, 2, 3, 4});
    boxes.add("b", {5, 6, 7, 8});
    boxes.add("a", {9, 9, 9, 9});
    const DrawnBoxMap copy = boxes;
    for (const DrawnBoxMap* m : {static_cast<const DrawnBoxMap*>(&boxes), &copy}) {
        ASSERT_EQ(m->size(), 3u);
        ASSERT_NE(m->find("a"), nullptr);
        EXPECT_EQ(m->find("a")->x1, 1);
        EXPECT_EQ(m->find("b")->y2, 8);
        EXPECT_EQ(m->find("c"), nullptr);
    }
}
