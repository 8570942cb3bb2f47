// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/fonts.h"
#include "render/render_object.h"
#include "render/text_layout.h"
#include "render/text_renderer.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

LayoutObject text_object(const std::string& text, double font_size = 22, double spacing = 8)
{
    LayoutObject obj;
    obj.id = "00000001";
    obj.type = ObjectKind::text;
    obj.text = text;
    obj.font_size = font_size;
    obj.line_spacing = spacing;
    obj.x = 20;
    obj.y = 20;
    obj.rotation = 0;
    return obj;
}

Layer draw(const LayoutObject& obj)
{
    auto r = render_text_object(obj);
    if (!r) throw std::runtime_error("nothing drawn");
    return std::move(r->layer);
}

// The first and last column of row y whose pixel is exactly the colour; -1 when none.
std::pair<int, int> run_of(const Layer& layer, int y, Rgba colour)
{
    int first = -1, last = -1;
    for (int x = 0; x < layer.width(); ++x) {
        if (layer.at(x, y) != colour) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

bool row_has_ink(const Layer& layer, int y)
{
    for (int x = 0; x < layer.width(); ++x)
        if (layer.at(x, y).a != 0) return true;
    return false;
}

// The slot height all lines of the text get: the tallest line box, measured here
// directly with the font.
int slot_height(const std::vector<std::string>& lines, int font_size)
{
    const auto font = get_font_for_pixel_height(font_size);
    int h = 1;
    for (const auto& l : lines) h = std::max(h, static_cast<int>(font->line_box(l.empty() ? " " : l).height()));
    return h;
}

TEST(TextLines, EveryKindOfLineBreakSplits)
{
    using V = std::vector<std::string>;
    struct Case { std::string text; V lines; };
    const Case cases[] = {
        {"A", V{"A"}},
        {"A\n", V{"A"}},
        {"A\n\nB", V{"A", "", "B"}},
        {"\nA", V{"", "A"}},
        {"A\r\nB", V{"A", "B"}},
        {"A\r\rB", V{"A", "", "B"}},
        {"A\n\rB", V{"A", "", "B"}},
        {"a\vb\fc\x1C" "d\x1D" "e\x1E" "f", V{"a", "b", "c", "d", "e", "f"}},
        {"a\u0085b\u2028c\u2029d", V{"a", "b", "c", "d"}},
        {"a\x1F" "b\tc", V{"a\x1F" "b\tc"}},         // unit separator and tab do not break
        {"a\x85" "b", V{"a\x85" "b"}},               // a lone 0x85 byte is no NEL
        {"\n", V{""}},
        {"x\r", V{"x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_text_lines(c.text), c.lines) << c.text;
}

TEST(TextRenderer, BlankTextDrawsNothingAndMeasuresOneByOne)
{
    for (const std::string blank : {"", "   ", "\t\n\r", "\u3000\u00A0 ", "\u2028"}) {
        const LayoutObject obj = text_object(blank);
        EXPECT_FALSE(render_text_object(obj).has_value()) << blank;
        EXPECT_FALSE(render_object(obj).has_value());
        const BaseSize s = get_object_base_size(obj);
        EXPECT_EQ(s.width, 1);
        EXPECT_EQ(s.height, 1);
    }
    LayoutObject no_text = text_object("x");
    no_text.text.reset();
    EXPECT_FALSE(render_text_object(no_text).has_value());
}

TEST(TextRenderer, BaseSizeIsTheUnturnedLayerAndTheFileStoresIt)
{
    std::vector<LayoutObject> objects;
    objects.push_back(text_object("Hallo"));
    objects.push_back(text_object("Zwei\nZeilen", 33, 0));
    objects.push_back(text_object("\nLeer\n\nZeilen\n", 12, 3));
    LayoutObject serif = text_object("Serif kursiv fett", 40, 8);
    serif.font_family = FontFamily::serif;
    serif.bold = true;
    serif.italic = true;
    serif.underline = true;
    serif.align = TextAlign::right;
    objects.push_back(serif);
    LayoutObject defaults;  // a record without any field but its text
    defaults.type = ObjectKind::text;
    defaults.text = "Standard";
    objects.push_back(defaults);

    for (const LayoutObject& obj : objects) {
        const Layer layer = draw(obj);
        const BaseSize base = get_object_base_size(obj);
        EXPECT_EQ(base.width, layer.width()) << *obj.text;
        EXPECT_EQ(base.height, layer.height()) << *obj.text;
        const auto entry = object_to_schema(obj, layout_measurer());
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ((*entry)["width"], layer.width());
        EXPECT_EQ((*entry)["height"], layer.height());
    }
    // An absent font size reads as 22, an absent spacing as 8.
    EXPECT_EQ(get_object_base_size(defaults).height, get_object_base_size(text_object("Standard", 22, 8)).height);
}

TEST(TextRenderer, LinesTakeSlotsOfOneHeightAlignedByTheTopOfTheirInk)
{
    // "jam" has ink left of its pen start, which must stay inside the layer too.
    const std::vector<std::string> lines = {"jam", "HEX", "", "gyp"};
    const int ls = 5;
    const Layer layer = draw(text_object("jam\nHEX\n\ngyp", 30, ls));
    const int glyph_h = slot_height(lines, 30);
    EXPECT_EQ(layer.height(), glyph_h * 4 + ls * 3 + 2);

    // The 1-pixel margin stays clear all round.
    EXPECT_FALSE(row_has_ink(layer, 0));
    EXPECT_FALSE(row_has_ink(layer, layer.height() - 1));
    for (int y = 0; y < layer.height(); ++y) {
        EXPECT_EQ(layer.at(0, y).a, 0);
        EXPECT_EQ(layer.at(layer.width() - 1, y).a, 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int slot = 1 + i * (glyph_h + ls);
        int first_ink = -1;
        for (int y = slot; y < slot + glyph_h && first_ink < 0; ++y)
            if (row_has_ink(layer, y)) first_ink = y;
        if (lines[i].empty()) {
            EXPECT_EQ(first_ink, -1) << "an empty line draws a space";
        } else {
            EXPECT_EQ(first_ink, slot) << lines[i];
        }
        if (i == 0) {
            int leftmost = layer.width();
            for (int y = slot; y < slot + glyph_h; ++y)
                for (int x = 0; x < layer.width(); ++x)
                    if (layer.at(x, y).a) leftmost = std::min(leftmost, x);
            EXPECT_EQ(leftmost, 1);
        }
        // Nothing is drawn between the slots.
        for (int y = slot + glyph_h; y < slot + glyph_h + ls && i < 3; ++y) EXPECT_FALSE(row_has_ink(layer, y));
    }
}

TEST(TextRenderer, AlignmentPlacesEachLineAndTiesGoToEven)
{
    // Find lines 5 and 7 pixels narrower than the layer under a wide line.
    const int fs = 22;
    const auto font = get_font_for_pixel_height(fs);
    const std::string widest = "WWWWWWWWW";
    const int box_w = static_cast<int>(font->line_box(widest).width()) + 2;
    std::string narrower_by[8];
    const std::string chars = "iljf.,:!'1rtI|-aeo ";
    std::vector<std::string> tails = {""};
    for (char a : chars) {
        tails.push_back(std::string(1, a));
        for (char b : chars) tails.push_back(std::string{a, b});
    }
    for (int k = 0; k < 9; ++k) {
        for (const std::string& tail : tails) {
            const std::string s = std::string(static_cast<std::size_t>(k), 'W') + tail;
            if (s.empty() || s.back() == ' ') continue;
            const int w = std::max(1, static_cast<int>(font->line_box(s).width()));
            const int d = box_w - w;
            if ((d == 5 || d == 7) && narrower_by[d].empty()) narrower_by[d] = s;
        }
    }
    ASSERT_FALSE(narrower_by[5].empty());
    ASSERT_FALSE(narrower_by[7].empty());
    const std::vector<std::string> lines = {widest, narrower_by[5], narrower_by[7], "x"};

    struct Case { const char* align; int expected_x5; int expected_x7; };
    const Case cases[] = {
        {"left", 1, 1}, {"links", 1, 1}, {"Blocksatz", 1, 1},
        {"center", 2, 4}, {"  Zentriert ", 2, 4},
        {"right", 4, 6}, {"RECHTSBUENDIG", 4, 6},
    };
    const int glyph_h = slot_height(lines, fs);
    const int ls = 4;
    for (const auto& c : cases) {
        LayoutObject obj = text_object(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3], fs, ls);
        obj.align = parse_text_align(Json(c.align));  // as the file reader takes the word
        obj.underline = true;
        const Layer layer = draw(obj);
        ASSERT_EQ(layer.width(), box_w);
        // Underlines of all but the last line lie in the gap below their slot and
        // run from x to x + w.
        const int expected_x[3] = {1, c.expected_x5, c.expected_x7};
        const int widths[3] = {box_w - 2, box_w - 5, box_w - 7};
        for (int i = 0; i < 3; ++i) {
            const int y_u = 1 + i * (glyph_h + ls) + glyph_h + 1;
            EXPECT_EQ(run_of(layer, y_u, OPAQUE_BLACK), std::make_pair(expected_x[i], expected_x[i] + widths[i]))
                << c.align << " line " << i;
        }
    }
}

TEST(TextRenderer, UnderlineThicknessAndTheLastLinesBarInsideTheLayer)
{
    struct Case { int fs; int t; };
    for (const Case c : {Case{9, 1}, Case{22, 1}, Case{27, 2}, Case{45, 2}, Case{46, 3}, Case{90, 5}})
        EXPECT_EQ(underline_thickness(c.fs), c.t) << c.fs;

    for (const int fs : {22, 46}) {
        const int t = underline_thickness(fs);
        LayoutObject obj = text_object("HE\nHE", fs, 6);
        obj.underline = true;
        const Layer layer = draw(obj);
        const int glyph_h = slot_height({"HE"}, fs);
        const int w = layer.width() - 2;
        // First line: centred on y_cur + glyph_h + 1.
        const int y_u = 1 + glyph_h + 1;
        for (int y = y_u - (t - 1) / 2; y <= y_u + t / 2; ++y)
            EXPECT_EQ(run_of(layer, y, OPAQUE_BLACK), std::make_pair(1, 1 + w)) << fs << " row " << y;
        EXPECT_FALSE(row_has_ink(layer, y_u + t / 2 + 1));
        // Last line: the same bar, lifted so that it ends on the layer's last row.
        for (int y = layer.height() - t; y < layer.height(); ++y)
            EXPECT_EQ(run_of(layer, y, OPAQUE_BLACK), std::make_pair(1, 1 + w)) << fs << " row " << y;
    }
}

TEST(TextRenderer, EmptyLinesAreOneSpaceWideWhenUnderlinedOrStruck)
{
    const int fs = 22, ls = 6;
    const auto font = get_font_for_pixel_height(fs);
    const int space_w = std::max(1, static_cast<int>(font->line_box(" ").width()));
    LayoutObject obj = text_object("WWW\n\nWWW", fs, ls);
    obj.underline = true;
    obj.strike = true;
    const Layer layer = draw(obj);
    const int glyph_h = slot_height({"WWW", ""}, fs);
    const int slot = 1 + glyph_h + ls;
    EXPECT_EQ(run_of(layer, slot + glyph_h / 2, OPAQUE_BLACK), std::make_pair(1, 1 + space_w));
    EXPECT_EQ(run_of(layer, slot + glyph_h + 1, OPAQUE_BLACK), std::make_pair(1, 1 + space_w));
    // The strike-through of a text line is one full row through the middle of its slot.
    EXPECT_EQ(run_of(layer, 1 + glyph_h / 2, OPAQUE_BLACK), std::make_pair(1, layer.width() - 1));
}

TEST(TextRenderer, ColoursBackgroundAndAntiAliasing)
{
    LayoutObject obj = text_object("Ag", 30);
    obj.text_color = TextColour::white;
    obj.background = Colour::black;
    Layer layer = draw(obj);
    bool grey = false;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            ASSERT_EQ(p.a, 255);
            ASSERT_TRUE(p.r == p.g && p.g == p.b);
            grey = grey || (p.r > 0 && p.r < 255);
        }
    }
    EXPECT_TRUE(grey) << "edges mix text colour and background by coverage";
    EXPECT_EQ(layer.at(0, 0), OPAQUE_BLACK);

    obj.text_color = TextColour::black;
    obj.background = Colour::transparent;
    layer = draw(obj);
    EXPECT_EQ(layer.at(0, 0), CLEAR_WHITE);
    bool partial = false, solid = false;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            if (p.a == 0) continue;
            ASSERT_EQ(p.r, 0) << "over a clear pixel the colour is the text colour";
            partial = partial || p.a < 255;
            solid = solid || p.a == 255;
        }
    }
    EXPECT_TRUE(partial);
    EXPECT_TRUE(solid);

    obj.background = Colour::white;
    obj.text_color = parse_text_colour(Json("rot"));  // anything but "white" is black
    layer = draw(obj);
    EXPECT_EQ(layer.at(0, 0), OPAQUE_WHITE);
    EXPECT_EQ(layer.at(layer.width() / 2, layer.height() / 2).r, layer.at(layer.width() / 2, layer.height() / 2).b);
}

TEST(TextRenderer, RotationTurnsTheLayerWithClearCorners)
{
    LayoutObject obj = text_object("Drehung", 22);
    obj.background = Colour::black;
    obj.text_color = TextColour::white;
    obj.x = 30.4;
    obj.y = -5.5;
    const Layer flat = draw(obj);

    obj.rotation = 90;
    const auto quarter = render_text_object(obj);
    ASSERT_TRUE(quarter.has_value());
    EXPECT_EQ(quarter->layer.width(), flat.height());
    EXPECT_EQ(quarter->layer.height(), flat.width());
    EXPECT_EQ(quarter->box, (DrawnBox{30, -6, 30 + flat.height(), -6 + flat.width()}));

    obj.rotation = 45;
    const Layer turned = draw(obj);
    EXPECT_EQ(turned.at(0, 0), CLEAR_WHITE);
    EXPECT_EQ(turned.at(turned.width() - 1, turned.height() - 1), CLEAR_WHITE);
    EXPECT_EQ(turned.at(0, turned.height() - 1), CLEAR_WHITE);
    EXPECT_EQ(turned.at(turned.width() - 1, 0), CLEAR_WHITE);
    EXPECT_EQ(turned.at(turned.width() / 2, turned.height() / 2).a, 255) << "the padded black rectangle";
}

TEST(TextRenderer, AbsurdSizesAreRefusedOrFallBackWithoutCrashing)
{
    // Far too many lines apart: refused with a message, measured without overflow.
    LayoutObject spaced = text_object("a\nb\nc", 22, 1e9);
    EXPECT_THROW(render_text_object(spaced), LumevaError);
    EXPECT_GT(get_object_base_size(spaced).height, 1'000'000'000);

    // A font that large opens, but its layer is refused before any glyph is drawn.
    EXPECT_THROW(render_text_object(text_object("WWWWWWWWWWWWWWWWWWWW", 5000)), LumevaError);
    EXPECT_THROW(render_text_object(text_object("W", 65535)), LumevaError);
    // Beyond the font engine's largest size the face cannot be opened at all: the
    // built-in font draws it at its own size.
    for (const double fs : {65536.0, 100000.0, 1e9, 1e300}) {
        const auto r = render_text_object(text_object("WWW", fs));
        ASSERT_TRUE(r.has_value()) << fs;
        EXPECT_LT(r->layer.height(), 40) << fs;
        EXPECT_TRUE(get_font_for_pixel_height(fs)->is_builtin());
    }
    // Clamping: a font size below 1 is 1, a negative spacing 0.
    const Layer tiny = draw(text_object("A\nB", -4, -7));
    EXPECT_EQ(tiny.height(), 2 * slot_height({"A", "B"}, 1) + 2);
}

TEST(TextRenderer, HugeTextsAreRefusedBeforeShapingAndLongLinesMeasuredIn64Bits)
{
    const auto refused = [](const LayoutObject& obj, const char* words) {
        const std::string message = test::refusal_of([&] { render_text_object(obj); });
        EXPECT_NE(message.find(words), std::string::npos) << message;
    };

    // Ten megabytes of text: refused by its length, before it is split or shaped,
    // and not measured for the file either.
    const LayoutObject long_text = text_object(std::string(10'000'000, 'A'));
    refused(long_text, "zu lang");
    EXPECT_FALSE(layout_measurer()(long_text).has_value());
    // Blank text of any length still draws nothing, and text at the limit is shaped.
    EXPECT_FALSE(render_text_object(text_object(std::string(10'000'000, ' '))).has_value());
    EXPECT_TRUE(layout_text(text_object(std::string(MAX_TEXT_BYTES, 'A'), 1)).has_value());

    // Lines at a size near the largest: their width is the sum of their advances,
    // not a wrapped value that would pass the size check. A width beyond the int
    // range cannot be a base size and is refused; below it, it is stored exactly.
    struct Case { int glyphs; bool measurable; };
    for (const Case c : {Case{30'000, true}, Case{80'000, false}}) {
        const LayoutObject obj = text_object(std::string(static_cast<std::size_t>(c.glyphs), 'W'), 65'000);
        const auto layout = layout_text(obj);
        ASSERT_TRUE(layout.has_value());
        const double advance_w = static_cast<double>(layout->font->shape("W").advance);
        EXPECT_NEAR(static_cast<double>(layout->lines[0].shaped.advance), c.glyphs * advance_w, c.glyphs * 0.5);
        EXPECT_EQ(layout->box_w > INT_MAX, !c.measurable);
        refused(obj, "zu groß");
        const auto measured = layout_measurer()(obj);
        ASSERT_EQ(measured.has_value(), c.measurable) << c.glyphs;
        if (measured) {
            EXPECT_EQ(measured->width, layout->box_w);
            EXPECT_EQ(measured->height, layout->box_h);
        }
    }
}

}  // namespace
