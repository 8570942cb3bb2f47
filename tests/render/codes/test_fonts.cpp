// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/builtin_font.h"
#include "render/fonts.h"
#include "render/layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

// The Noto files the build puts beside the test executable.
fs::path noto(const std::string& name) { return application_dir() / "font" / name; }

// An empty base folder per test; files are copied in as a case needs them.
class FontFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "lumeva-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
    }
    void TearDown() override { fs::remove_all(base); }

    // Copies a Noto file into the base folder under a name of our choice.
    fs::path put(const std::string& noto_name, const fs::path& target)
    {
        fs::create_directories((base / target).parent_path());
        fs::copy_file(noto(noto_name), base / target);
        return base / target;
    }

    fs::path base;
};

// The shaped text drawn in black on a clear layer the size of its line box, less
// `cut` pixels on every side (so glyphs at the edges are cut by the layer).
Layer draw_line(const Font& font, const std::string& text, int cut = 0)
{
    const ShapedLine line = font.shape(text);
    const LineBox box = font.line_box(line);
    Layer layer(static_cast<int>(box.width()) - 2 * cut, static_cast<int>(box.height()) - 2 * cut, CLEAR_BLACK);
    font.draw(layer, line, -box.left - cut, -box.top - cut, OPAQUE_BLACK);
    return layer;
}

TEST(BundledFontFiles, FourCandidatesPerFaceInTheirOrder)
{
    const fs::path b = "/opt/app";
    const BundledFontFiles files = bundled_font_files(b);
    ASSERT_EQ(files.size(), 8u);
    EXPECT_EQ(files.at({"sans", "bold"}),
              (std::vector<fs::path>{b / "lumeva_notosans_bold.ttf", b / "font" / "lumeva_notosans_bold.ttf",
                                     b / "NotoSans-Bold.ttf", b / "font" / "NotoSans-Bold.ttf"}));
    EXPECT_EQ(files.at({"serif", "bolditalic"}),
              (std::vector<fs::path>{b / "lumeva_notoserif_bolditalic.ttf",
                                     b / "font" / "lumeva_notoserif_bolditalic.ttf", b / "NotoSerif-BoldItalic.ttf",
                                     b / "font" / "NotoSerif-BoldItalic.ttf"}));
    EXPECT_EQ(files.at({"sans", "italic"})[3], b / "font" / "NotoSans-Italic.ttf");
    EXPECT_EQ(files.at({"serif", "regular"})[0], b / "lumeva_notoserif_regular.ttf");
}

TEST(BundledFontFiles, TheBuildPutsAllEightFacesBesideTheExecutable)
{
    for (const auto& [face, candidates] : BUNDLED_FONT_FILES) {
        EXPECT_EQ(candidates[0].parent_path(), application_dir());
        EXPECT_TRUE(fs::exists(candidates[3])) << candidates[3];
    }
    EXPECT_EQ(get_bundled_font_path(FontFamily::serif, true, false), noto("NotoSerif-Bold.ttf"));
    const auto font = get_font(20, FontFamily::sans, false, true);
    EXPECT_FALSE(font->is_builtin());
    EXPECT_EQ(font->file(), noto("NotoSans-Italic.ttf"));
}

TEST_F(FontFolder, StyledFacesFallBackToTheRegularFaceOfTheSameFamilyOnly)
{
    const fs::path regular = put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    FontCache cache(base);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::sans, true, true), regular);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::sans, false, true), regular);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif), std::nullopt) << "never the other family";

    const fs::path bold_italic = put("NotoSans-BoldItalic.ttf", "font/NotoSans-BoldItalic.ttf");
    EXPECT_EQ(cache.bundled_font_path(FontFamily::sans, true, true), bold_italic);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::sans, true, false), regular) << "bold falls back to regular, not bold italic";
}

TEST_F(FontFolder, CandidatesAreTriedInOrder)
{
    const fs::path noto_in_font_dir = put("NotoSerif-Bold.ttf", "font/NotoSerif-Bold.ttf");
    FontCache cache(base);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif, true), noto_in_font_dir);
    const fs::path noto_in_base = put("NotoSerif-Bold.ttf", "NotoSerif-Bold.ttf");
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif, true), noto_in_base);
    const fs::path product_in_font_dir = put("NotoSerif-Bold.ttf", "font/lumeva_notoserif_bold.ttf");
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif, true), product_in_font_dir);
    const fs::path product_in_base = put("NotoSerif-Bold.ttf", "lumeva_notoserif_bold.ttf");
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif, true), product_in_base);
}

TEST_F(FontFolder, EachFamilyFindsItsOwnFile)
{
    const fs::path sans = put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    const fs::path serif = put("NotoSerif-Regular.ttf", "font/NotoSerif-Regular.ttf");
    FontCache cache(base);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif), serif);
    EXPECT_EQ(cache.bundled_font_path(FontFamily::sans), sans);
}

TEST_F(FontFolder, SizesAreTruncatedOrRoundedAndKeysOfBothShapesAreKept)
{
    put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    FontCache cache(base);
    EXPECT_EQ(cache.get_font(12.9)->pixel_size(), 12);
    EXPECT_EQ(cache.get_font(0)->pixel_size(), 1);
    EXPECT_EQ(cache.get_font(-5)->pixel_size(), 1);
    EXPECT_EQ(cache.get_font_for_pixel_height(12.5)->pixel_size(), 12);
    EXPECT_EQ(cache.get_font_for_pixel_height(13.5)->pixel_size(), 14);
    EXPECT_EQ(cache.get_font_for_pixel_height(0.4)->pixel_size(), 1);

    // One pixel-height request leaves an entry under both shapes, sharing the font.
    const auto a = cache.get_font_for_pixel_height(30, FontFamily::sans, true, false);
    EXPECT_TRUE(cache.contains({true, FontFamily::sans, 30, true, false}));
    EXPECT_TRUE(cache.contains({false, FontFamily::sans, 30, true, false}));
    EXPECT_EQ(cache.get_font(30, FontFamily::sans, true, false), a);
    const std::size_t entries = cache.size();
    EXPECT_EQ(cache.get_font_for_pixel_height(30.2, FontFamily::sans, 1, 0), a);
    EXPECT_EQ(cache.size(), entries);
    EXPECT_NE(cache.get_font(30, FontFamily::sans, false, false), a);
}

TEST_F(FontFolder, MissingOrBrokenFilesGiveTheBuiltInFontForGood)
{
    FontCache cache(base);
    const auto missing = cache.get_font(40, FontFamily::sans);
    EXPECT_TRUE(missing->is_builtin());
    EXPECT_EQ(missing->pixel_size(), BUILTIN_FONT_PIXEL_SIZE);
    EXPECT_GT(missing->line_box("Ag").height(), 0) << "the built-in font still measures and draws";

    // The folder appears during the run: the key keeps its font, new keys open the file.
    put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    EXPECT_EQ(cache.get_font(40, FontFamily::sans), missing);
    const auto found = cache.get_font(41, FontFamily::sans);
    EXPECT_FALSE(found->is_builtin());
    EXPECT_EQ(found->pixel_size(), 41);

    // A candidate that exists but is no font: the built-in font, not the next candidate.
    std::ofstream(base / "NotoSerif-Regular.ttf") << "not a font";
    put("NotoSerif-Regular.ttf", "font/NotoSerif-Regular.ttf");
    EXPECT_EQ(cache.bundled_font_path(FontFamily::serif), base / "NotoSerif-Regular.ttf");
    EXPECT_TRUE(cache.get_font(20, FontFamily::serif)->is_builtin());
}

TEST_F(FontFolder, TheCacheKeepsTheMostRecentKeysAndReopensOthersWithTheSamePixels)
{
    put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    FontCache cache(base, 4);
    const auto first = cache.get_font(20);
    const Layer before = draw_line(*first, "Ag");
    for (int n = 21; n <= 23; ++n) cache.get_font(n);
    EXPECT_EQ(cache.get_font(20), first);  // now the most recent: 21 is the oldest
    cache.get_font(24);
    EXPECT_TRUE(cache.contains({false, FontFamily::sans, 20, false, false}));
    EXPECT_FALSE(cache.contains({false, FontFamily::sans, 21, false, false}));

    for (int n = 25; n < 300; ++n) cache.get_font_for_pixel_height(n);
    EXPECT_EQ(cache.size(), 4u);
    const auto again = cache.get_font(20);
    EXPECT_NE(again, first) << "opened anew";
    EXPECT_EQ(draw_line(*again, "Ag"), before);
}

TEST_F(FontFolder, KeptGlyphImagesStayWithinABudgetWithoutChangingPixels)
{
    // Every printable ASCII glyph at a size whose images are kept: more than a
    // face keeps. Two faces that kept different glyphs draw the same pixels.
    put("NotoSans-Regular.ttf", "font/NotoSans-Regular.ttf");
    std::string chars;
    for (char c = '!'; c <= '~'; ++c) chars += c;
    const std::string reversed(chars.rbegin(), chars.rend());
    FontCache a_cache(base), b_cache(base);
    const auto a = a_cache.get_font(250);
    const auto b = b_cache.get_font(250);
    draw_line(*b, reversed);
    for (const int cut : {0, 20}) EXPECT_EQ(draw_line(*a, chars, cut), draw_line(*b, chars, cut)) << cut;
    EXPECT_GT(a->kept_bytes(), 0u);
    EXPECT_LE(a->kept_bytes(), 2u << 20);
}

TEST(Font, GlyphsCutByTheLayerEdgeKeepTheirPixels)
{
    // Above the kept size glyph images are made for each draw; a layer that cuts
    // them shows exactly the same part of the whole line.
    const auto font = get_font(300);
    const Layer whole = draw_line(*font, "Wgj@");
    const int w = whole.width(), h = whole.height();
    struct Cut { int x, y, w, h; };
    const Cut cuts[] = {{0, 0, w / 2, h / 2}, {w / 3, h / 3, w / 3, h / 3}, {w / 2, h / 2, w - w / 2, h - h / 2},
                        {5, 0, w - 5, 7}, {1, 1, w - 2, h - 2}};
    const ShapedLine line = font->shape("Wgj@");
    const LineBox box = font->line_box(line);
    for (const Cut& c : cuts) {
        Layer part(c.w, c.h, CLEAR_BLACK);
        font->draw(part, line, -box.left - c.x, -box.top - c.y, OPAQUE_BLACK);
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) differing += part.at(x, y) != whole.at(c.x + x, c.y + y);
        EXPECT_EQ(differing, 0) << c.x << "," << c.y << " " << c.w << "×" << c.h;
    }
}

TEST(Font, AGlyphBeyondTheRasterLimitDrawsTheCornerTheLayerShows)
{
    // A "W" of more than 40 megapixels: only the part inside the layer is made.
    // Two layers cutting it differently agree within one coverage step.
    const auto font = get_font(8000);
    const ShapedLine line = font->shape("W");
    const LineBox box = font->line_box(line);
    ASSERT_GT(box.width() * box.height(), MAX_LAYER_PIXELS);
    Layer small(200, 200, CLEAR_BLACK), larger(400, 400, CLEAR_BLACK);
    font->draw(small, line, -box.left, -box.top, OPAQUE_BLACK);
    font->draw(larger, line, -box.left, -box.top, OPAQUE_BLACK);
    int ink = 0, apart = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            ink += small.at(x, y).a == 255;
            apart += std::abs(small.at(x, y).a - larger.at(x, y).a) > 1;
        }
    EXPECT_GT(ink, 10'000) << "the arm's top corner is solid ink";
    EXPECT_EQ(apart, 0);
}

TEST(Font, LineBoxFollowsInkAndPenLine)
{
    const auto font = get_font(40);
    const int a = font->ascender();
    EXPECT_EQ(a, 43);  // Noto Sans: ascender 1069 of 1000 units

    // A space has no ink: its box is the pen line on the baseline.
    const LineBox space = font->line_box(" ");
    EXPECT_EQ(space.top, a);
    EXPECT_EQ(space.bottom, a);
    EXPECT_EQ(space.left, 0);
    EXPECT_GT(space.right, 0);

    // Capitals reach higher than x-height letters; descenders go below the baseline.
    const LineBox caps = font->line_box("HE");
    const LineBox lower = font->line_box("ace");
    const LineBox desc = font->line_box("gyp");
    EXPECT_LT(caps.top, lower.top);
    EXPECT_EQ(caps.bottom, a);
    EXPECT_EQ(lower.bottom, a) << "the baseline bounds letters without descenders";
    EXPECT_GT(desc.bottom, a);
    EXPECT_GT(caps.top, 0);

    // Trailing blanks widen the pen line, not the ink.
    const LineBox spaced = font->line_box("HE ");
    EXPECT_EQ(spaced.right, font->shape("HE ").advance);
    EXPECT_GT(spaced.right, caps.right);
    EXPECT_EQ(spaced.top, caps.top);
    // A glyph with ink left of its pen start pulls the box's left edge below 0.
    EXPECT_LT(font->line_box("j").left, 0);
}

}  // namespace
