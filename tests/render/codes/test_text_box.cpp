// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/fonts.h"
#include "render/layer_ops.h"
#include "render/png.h"
#include "render/render_object.h"
#include "render/scene.h"
#include "render/text_layout.h"
#include "render/text_overflow.h"
#include "render/text_renderer.h"
#include "render/text_wrap.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumeva;

namespace {

LayoutObject boxed(const std::string& text, int w, int h, TextAlign align = TextAlign::left,
                   TextFit fit = TextFit::none, int font_size = 22)
{
    LayoutObject obj;
    obj.id = "00000001";
    obj.type = ObjectKind::text;
    obj.text = text;
    obj.font_size = font_size;
    obj.line_spacing = 4;
    obj.x = 10;
    obj.y = 10;
    obj.rotation = 0;
    obj.align = align;
    obj.box_width = w;
    obj.box_height = h;
    obj.fit = fit;
    return obj;
}

// The first and last column (or row) holding ink in a layer; -1 when none.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
};

Ink ink_of(const Layer& layer)
{
    Ink ink;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            if (layer.at(x, y).a == 0) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

Layer layer_of(const LayoutObject& obj)
{
    auto r = render_text_object(obj);
    if (!r) throw std::runtime_error("nothing drawn");
    return std::move(r->layer);
}

std::int64_t width_in(const std::string& text, int font_size)
{
    return std::max<std::int64_t>(1, get_font_for_pixel_height(font_size)->line_box(text).width());
}

// Realistic rows of a price-tag table.
const char* const PRICES[] = {"0,99", "1,99", "9,99", "12,99", "129,99", "1.299,99",
                              "0,00", "2,50", "19,00", "249,00", "1.299,00"};
const char* const NAMES[] = {"Milch", "Bio-Vollkornbrot mit Sonnenblumenkernen", "Äpfel Elstar, Handelsklasse I",
                             "Sahnejoghurt Erdbeere 150 g", "Brot", "Vollmilch-Schokolade mit ganzen Haselnüssen"};

}  // namespace

TEST(TextBox, RightAlignedPricesKeepTheirRightEdgeAndCentredOnesTheirCentre)
{
    // Whatever the price, its line box ends on the box's last inner column; the
    // ink of prices ending in the same letter ends on the same column, give or
    // take the pixel that rounding the glyphs' pen positions may move it.
    for (const TextAlign align : {TextAlign::right, TextAlign::center}) {
        int ink_right_of_9 = -1, ink_right_of_0 = -1;
        for (const char* price : PRICES) {
            const LayoutObject obj = boxed(price, 140, 40, align);
            const auto layout = layout_text(obj);
            ASSERT_TRUE(layout) << price;
            ASSERT_EQ(layout->lines.size(), 1u);
            const TextLine& line = layout->lines[0];
            EXPECT_EQ(line.width, width_in(price, 22)) << price;
            const Layer layer = layer_of(obj);
            ASSERT_EQ(layer.width(), 140) << price;
            ASSERT_EQ(layer.height(), 40) << price;
            const Ink ink = ink_of(layer);
            if (align == TextAlign::right) {
                EXPECT_EQ(line.x + line.width, 139) << price;
                int& same = std::string(price).back() == '9' ? ink_right_of_9 : ink_right_of_0;
                if (same < 0) same = ink.right;
                EXPECT_NEAR(ink.right, same, 1) << price;
            } else {
                // The line's middle on the box's middle, half a pixel either way.
                EXPECT_LE(std::abs(2 * line.x + line.width - 140), 1) << price;
            }
            EXPECT_GE(ink.left, line.x - 1) << price;
            EXPECT_LE(ink.right, line.x + line.width) << price;
        }
    }
    // Left-aligned, the left edge stays: the row's first column of ink moves
    // only with the first letter's side bearing, never with the length.
    EXPECT_EQ(ink_of(layer_of(boxed("1,99", 140, 40))).left, ink_of(layer_of(boxed("1.299,00", 140, 40))).left);
}

TEST(TextBox, ShrinkTakesTheLargestSizeAtWhichEveryLineFits)
{
    // Article names at 22 pixels, and prices as the price tag draws them, big.
    struct Case {
        std::string text;
        int set_size;
        int w, h;
    };
    std::vector<Case> cases;
    for (const char* name : NAMES)
        for (const auto& [w, h] : {std::pair{150, 30}, std::pair{90, 60}, std::pair{280, 24}})
            cases.push_back({name, 22, w, h});
    for (const char* price : PRICES)
        for (const auto& [w, h] : {std::pair{170, 48}, std::pair{84, 28}})
            cases.push_back({std::string(price) + " €", 44, w, h});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const LayoutObject obj = boxed(c.text, c.w, c.h, TextAlign::left, TextFit::shrink, c.set_size);
        const auto layout = layout_text(obj);
        ASSERT_TRUE(layout);
        EXPECT_TRUE(layout->fits());
        EXPECT_LE(layout->font_size, c.set_size);
        EXPECT_LE(layout->content_w + 2, c.w);
        EXPECT_LE(layout->content_h + 2, c.h);
        // All ink inside the box's layer, which is the box.
        const Layer layer = layer_of(obj);
        EXPECT_EQ(layer.width(), c.w);
        EXPECT_EQ(layer.height(), c.h);
        // No larger size up to the set one fits (measured without a fit):
        // the search finds the largest even where widths do not grow
        // evenly with the size.
        for (int larger_size = layout->font_size + 1; larger_size <= c.set_size; ++larger_size) {
            LayoutObject larger = obj;
            larger.fit = TextFit::none;
            larger.font_size = larger_size;
            EXPECT_FALSE(layout_text(larger)->fits()) << larger_size;
        }
    }
    // What fits keeps its size.
    EXPECT_EQ(layout_text(boxed("Milch", 150, 40, TextAlign::left, TextFit::shrink))->font_size, 22);
}

TEST(TextBox, WrapBreaksAtBlanksAndShrinksWhenStillTooTall)
{
    struct Case {
        const char* text;
        int w, h;
        std::vector<std::string> lines;  // as wrap_line gives them at the fitted size; empty: not checked
        bool shrunk;                     // below the set 22
        bool words_whole;
    };
    const Case cases[] = {
        {"Bio-Vollkornbrot mit Sonnenblumenkernen", 260, 80, {"Bio-Vollkornbrot mit", "Sonnenblumenkernen"}, false,
         true},
        {"Milch", 200, 80, {"Milch"}, false, true},
        {"Sahnejoghurt Erdbeere 150 g", 170, 80, {"Sahnejoghurt", "Erdbeere 150 g"}, false, true},
        // Two lines at 22 are taller than 40.
        {"Vollmilch-Schokolade mit ganzen Haselnüssen", 120, 40, {}, true, true},
        // A word a little too wide shrinks rather than break.
        {"Sahnejoghurt Erdbeere 150 g", 140, 80, {}, true, true},
        // One that would need less than half the size is broken where it must,
        // then shrunk until its pieces fit the height.
        {"Donaudampfschifffahrtsgesellschaft", 100, 60, {}, true, false},
        {"Donaudampfschifffahrtsgesellschaft", 100, 200, {}, false, false},
    };
    for (const Case& c : cases) {
        const LayoutObject obj = boxed(c.text, c.w, c.h, TextAlign::left, TextFit::wrap, 22);
        const auto layout = layout_text(obj);
        ASSERT_TRUE(layout);
        EXPECT_TRUE(layout->fits()) << c.text;
        EXPECT_EQ(layout->font_size < 22, c.shrunk) << c.text << " at " << layout->font_size;
        const auto font = get_font_for_pixel_height(layout->font_size);
        const LineWidth width = [&](std::string_view s) { return std::max<std::int64_t>(1, font->line_box(s).width()); };
        const std::vector<std::string> wrapped = wrap_line(c.text, width, c.w - 2, !c.words_whole);
        ASSERT_EQ(layout->lines.size(), wrapped.size()) << c.text;
        std::string joined;
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            EXPECT_LE(layout->lines[i].width, c.w - 2) << wrapped[i];
            EXPECT_EQ(layout->lines[i].width, width(wrapped[i])) << wrapped[i];
            EXPECT_NE(wrapped[i].front(), ' ');
            EXPECT_NE(wrapped[i].back(), ' ');
            joined += (i && c.words_whole ? " " : "") + wrapped[i];
        }
        // Nothing is lost but the blanks at the breaks.
        EXPECT_EQ(joined, c.text);
        if (!c.lines.empty()) {
            EXPECT_EQ(wrapped, c.lines);
        }
        if (!c.words_whole) {
            EXPECT_GT(wrapped.size(), 1u);
        }
    }
}

TEST(TextWrap, BreaksAtBlanksAndInsideWordsOnlyWhereItMust)
{
    // One pixel per character, so the breaks can be read off the texts.
    const LineWidth chars = [](std::string_view s) {
        std::int64_t n = 0;
        for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    struct Case {
        const char* line;
        int limit;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {"Bio-Vollkornbrot mit Sonnenblumenkernen", 20, {"Bio-Vollkornbrot mit", "Sonnenblumenkernen"}},
        {"a b c", 3, {"a b", "c"}},
        {"a  b", 3, {"a", "b"}},
        {"a  b", 4, {"a  b"}},
        {"  Einzug und mehr", 9, {"  Einzug", "und mehr"}},
        {"Sonnenblumenkernen", 5, {"Sonne", "nblum", "enker", "nen"}},
        {"Preis Sonnenblumenkernen", 7, {"Preis", "Sonnenb", "lumenke", "rnen"}},
        {"Größe", 3, {"Grö", "ße"}},
        {"", 5, {""}},
        {"ab  ", 4, {"ab  "}},
        {"ab  ", 3, {"ab"}},
        // A letter with its combining accent stays whole.
        {"e\u0301e\u0301e\u0301", 3, {"e\u0301", "e\u0301", "e\u0301"}},
        {"e\u0301e\u0301e\u0301", 4, {"e\u0301e\u0301", "e\u0301"}},
        // A letter wider than the limit still gets a line.
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_line(c.line, chars, c.limit), c.out) << c.line << " / " << c.limit;
    // Keeping words whole, a word too wide stands alone on its line.
    EXPECT_EQ(wrap_line("ab Sonnenblumenkernen cd", chars, 5, false),
              (std::vector<std::string>{"ab", "Sonnenblumenkernen", "cd"}));
}

TEST(TextBox, ValignPlacesTheLinesBetweenTopAndBottom)
{
    // "Milch" has no descender: its line box is its ink from the ascender's top to the baseline.
    const int h = 100;
    const std::int64_t glyph_h = get_font_for_pixel_height(22)->line_box("Milch").height();
    struct Case {
        TextValign valign;
        std::int64_t top;
    };
    for (const Case& c : {Case{TextValign::top, 1}, Case{TextValign::middle, (h - glyph_h) / 2},
                          Case{TextValign::bottom, h - 1 - glyph_h}}) {
        LayoutObject obj = boxed("Milch", 120, h);
        obj.valign = c.valign;
        const Ink ink = ink_of(layer_of(obj));
        // The ink's rows stand where the line box does; its first row may be
        // faint, so one row of slack.
        EXPECT_NEAR(ink.top, c.top, 1) << static_cast<int>(c.valign);
        EXPECT_NEAR(ink.bottom + 1, c.top + glyph_h, 1) << static_cast<int>(c.valign);
    }
    // Two lines in the middle: the block is centred, not each line.
    LayoutObject two = boxed("Milch\nBrot", 120, h);
    two.valign = TextValign::middle;
    const auto layout = layout_text(two);
    EXPECT_NEAR(2 * layout->first_y + layout->content_h, h, 1);
}

TEST(TextBox, TextsWithoutABoxDrawAsTheyAlwaysHave)
{
    // A picture drawn before texts had boxes.
    const std::filesystem::path dir = LUMEVA_TEXT_FIXTURES;
    const ObjectStore store = store_from_document(read_layout_file(dir / "texts_without_box.lumeva"));
    const auto expected = decode_rgb(read_file_text(dir / "texts_without_box.png", 1 << 20));
    ASSERT_TRUE(expected);
    EXPECT_TRUE(compose_scene(store) == *expected);

    // A box of the size the text is drawn at, with the top valign, changes
    // nothing: the same layer at the same place, whatever the alignment or turn.
    for (const std::string& id : store.object_order()) {
        const LayoutObject& obj = *store.get_object(id);
        LayoutObject with_box = obj;
        const BaseSize size = get_object_base_size(obj);
        with_box.box_width = size.width;
        with_box.box_height = size.height;
        const auto plain = render_object(obj);
        const auto in_box = render_object(with_box);
        ASSERT_TRUE(plain && in_box);
        EXPECT_EQ(in_box->box, plain->box) << *obj.text;
        EXPECT_EQ(in_box->layer, plain->layer) << *obj.text;
        EXPECT_EQ(in_box->layer_x, 0);
        EXPECT_EQ(get_object_base_size(with_box), size);
        EXPECT_EQ(text_overflow(with_box).box, 0) << *obj.text;
    }
}

TEST(TextBox, OverflowIsDrawnBeyondTheBoxAndMeasured)
{
    const std::string name = "Bio-Vollkornbrot mit Sonnenblumenkernen";
    const std::int64_t w = width_in(name, 22);
    // Left-aligned: the lines run over the right edge by what they lack, their margin counted.
    LayoutObject obj = boxed(name, 120, 40);
    EXPECT_EQ(text_overflow(obj).box, w + 2 - 120);
    const auto r = render_text_object(obj);
    EXPECT_EQ(r->box, (DrawnBox{10, 10, 130, 50}));
    EXPECT_EQ(r->layer_x, 0);
    EXPECT_EQ(r->layer.width(), w + 2);
    // On the tag the overflow shows right of the box.
    ObjectStore store;
    store.add_front(obj);
    const RgbImage picture = compose_scene(store);
    bool ink_beyond = false;
    for (int y = 10; y < 50; ++y)
        for (int x = 131; x < 10 + w; ++x) ink_beyond = ink_beyond || picture.pixel(x, y)[0] < 128;
    EXPECT_TRUE(ink_beyond);

    // Right-aligned it runs over the left edge: the layer starts left of the box.
    obj.align = TextAlign::right;
    const auto left = render_text_object(obj);
    EXPECT_EQ(left->box, (DrawnBox{10, 10, 130, 50}));
    EXPECT_EQ(left->layer_x, -(w + 2 - 120));
    EXPECT_EQ(text_overflow(obj).box, w + 2 - 120);

    // Turned half round, the box stays and the overflow turns about its centre.
    obj.align = TextAlign::left;
    obj.rotation = 180;
    const auto turned = render_text_object(obj);
    EXPECT_EQ(turned->box, (DrawnBox{10, 10, 130, 50}));
    EXPECT_EQ(turned->layer_x, -(w + 2 - 120));
    EXPECT_EQ(turned->layer.width(), 120 + 2 * (w + 2 - 120));

    // A box too small for any size: the fit ends at size 1 and says by how much it misses.
    const LayoutObject tiny = boxed(name, 3, 3, TextAlign::left, TextFit::shrink);
    EXPECT_EQ(layout_text(tiny)->font_size, 1);
    EXPECT_GT(text_overflow(tiny).box, 0);
    // Fitting ones do not overflow.
    EXPECT_EQ(text_overflow(boxed(name, 120, 40, TextAlign::left, TextFit::shrink)).box, 0);
}

TEST(TextBox, OverflowOfTheTagCountsTheLinesWhereTheyAreDrawn)
{
    LayoutObject obj = boxed("Bio-Vollkornbrot mit Sonnenblumenkernen", 120, 40);
    obj.box_width.reset();
    obj.box_height.reset();
    const std::int64_t w = width_in(*obj.text, 22);
    struct Case {
        int x, y, rotation;
        std::int64_t tag;
    };
    const std::int64_t h = get_font_for_pixel_height(22)->line_box(*obj.text).height();
    const Case cases[] = {
        {0, 0, 0, std::max<std::int64_t>(0, 1 + w - 296)},
        {250, 20, 0, 250 + 1 + w - 296},
        // The margin column left of the lines may leave the tag.
        {-1, 20, 0, std::max<std::int64_t>(0, w - 296)},
        {-10, 20, 0, std::max<std::int64_t>(9, -9 + w - 296)},
        {20, 120, 0, std::max<std::int64_t>(120 + 1 + h - 128, 20 + 1 + w - 296)},
        // Turned upright: its length now runs down the tag.
        {20, 0, 90, 1 + w - 128},
    };
    for (const Case& c : cases) {
        obj.x = c.x;
        obj.y = c.y;
        obj.rotation = c.rotation;
        EXPECT_EQ(text_overflow(obj).tag, c.tag) << c.x << "," << c.y << " " << c.rotation;
        EXPECT_EQ(text_overflow(obj).box, 0);
    }
    // Short prices in a box on the tag do not leave it.
    EXPECT_EQ(text_overflow(boxed("1,99", 120, 40)).tag, 0);
    LayoutObject rect;
    rect.type = ObjectKind::rect;
    rect.x = -50;
    EXPECT_EQ(text_overflow(rect).tag, 0);
}

TEST(TextBox, AbsurdBoxesAreRefusedOrBoundedNotAllocated)
{
    // A box beyond the layer limit is refused with a message, as other sizes are.
    EXPECT_NE(test::refusal_of([] { render_text_object(boxed("1,99", 1'000'000'000, 1'000'000'000)); }), "");
    // A huge font shrinks into a small box in a few tries.
    const auto shrunk = layout_text(boxed("Bio-Vollkornbrot", 100, 30, TextAlign::left, TextFit::shrink, 100000));
    EXPECT_TRUE(shrunk->fits());
    EXPECT_GT(shrunk->font_size, 5);
    // Wrapping is bounded: a text beyond its limit is refused, not wrapped for minutes.
    const std::string long_text(MAX_WRAPPED_TEXT_BYTES + 1, 'a');
    EXPECT_NE(test::refusal_of([&] { layout_text(boxed(long_text, 100, 30, TextAlign::left, TextFit::wrap)); }), "");
    // The same text with a fit that does not wrap is drawn (overflowing).
    EXPECT_GT(text_overflow(boxed(long_text.substr(0, 2000), 100, 30)).box, 0);
}
