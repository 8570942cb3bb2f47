// SPDX-License-Identifier: GPL-3.0-or-later
// Texts no one types but anyone can put in a file: each is shaped in time linear
// in its length, and either draws or is refused as too large; the texts of one
// layout are shaped up to a budget.
#include "model/layout_file.h"
#include "model/object_store.h"
#include "render/base_size.h"
#include "render/combining_runs.h"
#include "render/scene.h"
#include "render/text_layout.h"
#include "render/text_renderer.h"
#include "tests/render/codes/refusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

const std::string ACUTE = "\u0301";
const std::string GRAVE_BELOW = "\u0316";
const std::string SOFT_HYPHEN = "\u00AD";

std::string repeated(const std::string& piece, std::size_t n)
{
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// As many copies of piece as fit into the longest text that is drawn.
std::string filling(const std::string& prefix, const std::string& piece)
{
    return prefix + repeated(piece, (MAX_TEXT_BYTES - prefix.size()) / piece.size());
}

LayoutObject text_object(const std::string& text, double font_size = 22)
{
    LayoutObject obj;
    obj.id = "00000001";
    obj.type = ObjectKind::text;
    obj.text = text;
    obj.font_size = font_size;
    obj.x = 0;
    obj.y = 0;
    return obj;
}

std::size_t glyph_count(const TextLayout& layout)
{
    std::size_t n = 0;
    for (const TextLine& line : layout.lines) n += line.shaped.glyphs.size();
    return n;
}

TEST(CombiningRuns, OnlyRunsBeyondTheLimitAreCut)
{
    const std::size_t limit = MAX_COMBINING_RUN;
    const std::string overlong_acute = "\xE0\x8C\x81";  // U+0301 in three bytes: not UTF-8
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> cut;
    };
    const Case cases[] = {
        {"ordinary text", "Größe 1,99 € Tiếng Việt ἄνθρωπος नमस्ते", std::nullopt},
        {"emoji sequences", "👨‍👩‍👧‍👦 🏳️‍🌈 🏴󠁧󠁢󠁳󠁣󠁴󠁿", std::nullopt},
        {"a run at the limit", "a" + repeated(ACUTE, limit) + "b", std::nullopt},
        {"one mark beyond it", "a" + repeated(ACUTE, limit + 1) + "b", "a" + repeated(ACUTE, limit) + "b"},
        {"each run on its own", "a" + repeated(ACUTE, 40) + "b" + repeated(GRAVE_BELOW, 40) + "c" + repeated(ACUTE, 5),
         "a" + repeated(ACUTE, limit) + "b" + repeated(GRAVE_BELOW, limit) + "c" + repeated(ACUTE, 5)},
        {"a letter ends a run", repeated("a" + repeated(ACUTE, limit), 3), std::nullopt},
        {"marks with no letter", repeated(ACUTE, 100), repeated(ACUTE, limit)},
        {"format characters extend a run", "a" + repeated(ACUTE + SOFT_HYPHEN, 20) + "b",
         "a" + repeated(ACUTE + SOFT_HYPHEN, limit / 2) + "b"},
        {"tag characters extend a run", "a" + repeated("\U000E0041", 40), "a" + repeated("\U000E0041", limit)},
        {"a byte that is not UTF-8 ends a run, and stays",
         "a" + repeated(ACUTE, 20) + "\xCC" + repeated(ACUTE, 20), std::nullopt},
        {"an overlong form is no mark", "a" + repeated(ACUTE, 20) + overlong_acute + repeated(ACUTE, 20),
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cut_combining_runs(c.text), c.cut) << c.what;
    }
}

// A long run draws as its first MAX_COMBINING_RUN marks do, stacked on its letter.
TEST(DegenerateText, ALongRunOfMarksDrawsAsItsFirstMarks)
{
    struct Case {
        const char* what;
        std::string run;         // the repeated part of the run
        std::size_t code_points;  // in that part
    };
    const Case cases[] = {
        {"accents on one letter", ACUTE, 1},
        {"accents above and below", ACUTE + GRAVE_BELOW, 2},
        {"accents between soft hyphens", ACUTE + SOFT_HYPHEN, 2},
    };
    for (const Case& c : cases) {
        for (const std::string base : {"a", ""}) {
            const std::string text = filling(base, c.run);
            const std::string kept = base + repeated(c.run, MAX_COMBINING_RUN / c.code_points);
            const auto layout = layout_text(text_object(text));
            ASSERT_TRUE(layout.has_value()) << c.what;
            EXPECT_LE(glyph_count(*layout), MAX_COMBINING_RUN + 1) << c.what;
            const auto drawn = render_text_object(text_object(text));
            const auto expected = render_text_object(text_object(kept));
            ASSERT_TRUE(drawn && expected) << c.what;
            EXPECT_EQ(drawn->layer, expected->layer) << c.what << " on '" << base << "'";
        }
    }
}

// Each text fills the length limit. Short runs of marks are all drawn; what is
// too large for a layer is refused with the size message, never anything else.
TEST(DegenerateText, TextsAtTheLengthLimitAreShapedAndDrawnOrRefused)
{
    struct Case {
        const char* what;
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"letters carrying marks up to the limit", filling("", "a" + repeated(ACUTE, 20)), true},
        {"one line of letters", std::string(MAX_TEXT_BYTES, 'a'), false},
        {"line breaks and a letter", std::string(MAX_TEXT_BYTES - 1, '\n') + "a", false},
        {"line breaks between letters", filling("", "a\n"), false},
        {"tabs and a letter", std::string(MAX_TEXT_BYTES - 1, '\t') + "a", false},
        {"joiners between emoji", filling("\U0001F468", "\u200D\U0001F468"), true},
        {"joiners on one letter", filling("a", "\u200D"), true},
        {"variation selectors on one letter", filling("a", "\uFE0F"), true},
        {"Thai vowel marks on one consonant", filling("\u0E01", "\u0E34"), true},
        {"right-to-left words", filling("", "\u05E9\u05DC\u05D5\u05DD "), false},
        {"Devanagari clusters", filling("", "\u0915\u094D\u0937"), false},
        {"characters the font lacks", filling("", "\u4E2D"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.text.size(), MAX_TEXT_BYTES);
        const LayoutObject obj = text_object(c.text);
        const auto layout = layout_text(obj);
        ASSERT_TRUE(layout.has_value());
        EXPECT_GE(layout->box_w, 3);
        const std::string refusal = test::refusal_of([&] {
            const auto drawn = render_text_object(obj);
            ASSERT_TRUE(drawn.has_value());
            EXPECT_EQ(drawn->layer.width(), layout->box_w);
            EXPECT_EQ(drawn->layer.height(), layout->box_h);
        });
        if (c.fits) EXPECT_EQ(refusal, "");
        else EXPECT_NE(refusal.find("zu groß"), std::string::npos) << refusal;
    }
}

}  // namespace

namespace {

// Texts at the length limit in one layout: two are drawn and measured; a third is
// an object that cannot be drawn, left out before it is shaped, and a save keeps
// its stored size.
TEST(DegenerateText, TheTextsOfOneLayoutHaveABudgetTogether)
{
    const std::string long_text(MAX_TEXT_BYTES, 'a');
    const auto store_of = [&](int texts, bool with_blank) {
        ObjectStore store;
        for (int i = 0; i < texts; ++i) {
            LayoutObject obj = text_object(long_text, 1);
            obj.id = "text000" + std::to_string(i);
            store.add_front(obj);
        }
        if (with_blank) {
            LayoutObject blank = text_object(std::string(MAX_TEXT_BYTES, ' '), 1);
            blank.id = "blank001";
            store.add_front(blank);
        }
        return store;
    };
    // Blank text is never shaped and does not count.
    EXPECT_NO_THROW(compose_scene(store_of(2, true)));
    const std::string refusal = test::refusal_of([&] { compose_scene(store_of(3, false)); });
    EXPECT_NE(refusal.find("die Texte des Layouts haben zusammen mehr als"), std::string::npos) << refusal;
    std::vector<ObjectProblem> problems;
    compose_scene(store_of(3, false), nullptr, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].id, "text0002");

    LayoutObject third = text_object(long_text, 1);
    third.width = 77;
    third.height = 5;
    const BaseSizeMeasurer measure = layout_measurer();
    const auto first = measure(text_object(long_text, 1));
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->width, 1000);
    EXPECT_TRUE(measure(text_object(long_text, 1)).has_value());
    EXPECT_FALSE(measure(third).has_value());
    const auto entry = object_to_schema(third, measure);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ((*entry)["width"], 77);
    EXPECT_EQ((*entry)["height"], 5);
    // Each save measures anew.
    EXPECT_TRUE(layout_measurer()(third).has_value());
}

}  // namespace
