// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a series row before writing: every fault of the row, named.
#include "check/row_check.h"

#include "model/errors.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "render/text_overflow.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// A price tag: article, price in euros, old price, the EAN-13 from fields.
ObjectStore price_tag()
{
    LayoutObject article;
    article.id = "artikel";
    article.type = ObjectKind::text;
    article.text = "{{Artikel}}";
    article.x = 4;
    article.y = 2;
    article.font_size = 22;
    // Copying carries over the type, x = 4 and font size 22, so the lines below set just what
    // differs. The old price copies this object in turn and replaces its size with 14.
    LayoutObject price = article;
    price.id = "preis";
    // The part before the colon names the column, the part after it the number format the cell
    // must satisfy.
    price.text = "{{Preis:€}}";
    price.y = 30;
    LayoutObject old_price = price;
    old_price.id = "alt";
    old_price.text = "statt {{Alt:0,00}}";
    old_price.y = 60;
    old_price.font_size = 14;
    LayoutObject ean;
    ean.id = "ean";
    ean.type = ObjectKind::barcode;
    ean.barcode_type = BarcodeType::ean13;
    ean.content = "{{EAN}}";
    // The barcode spans x 130 to 280 and y 40 to 100, inside the 296 × 128 tag, so a clean row
    // gets no edge finding from it.
    ean.x = 130;
    ean.y = 40;
    ean.width = 150;
    ean.height = 60;
    ean.background = Colour::white;
    ObjectStore store;
    store.add_all_front({article, price, old_price, ean});
    return store;
}

// Rows 0 and 1 are clean; each later row carries the faults that the first test lists for it. The
// EAN 4006381333931 is valid: its first twelve digits weighted 1, 3, 1, 3 … sum to 20 + 3 · 23 =
// 89, which 1 completes to 90. Row 6 ends in 2 and so fails on the check digit.
DataTable prices()
{
    DataTable t;
    // These names must match the fields in price_tag(), and the cells of each row follow this
    // order.
    t.columns = {"Artikel", "Preis", "Alt", "EAN"};
    t.rows = {
        {"Ei", "0,99", "1,19", "4006381333931"},
        {"Brot", "1.299,00", "1.499,00", "4006381333931"},
        {"Bio-Vollkornbrot mit Sonnenblumenkernen", "2,49", "2,99", "4006381333931"},
        {"Milch", "1,09", "", "4006381333931"},
        {"Käse", "3,99", "4,49", "4,00699E+12"},
        {"Tee", "2,19", "2,59", ""},
        {"Wurst", "gratis", "1,50", "4006381333932"},
    };
    for (std::size_t i = 0; i < t.rows.size(); ++i) t.lines.push_back(i + 2);
    return t;
}

TEST(RowCheck, NamesEachFaultOfARealisticTable)
{
    const ObjectStore store = price_tag();
    const DataTable table = prices();
    struct Case {
        std::size_t row;
        std::vector<std::pair<std::string, std::string>> findings;  // object id, message pattern
    };
    // Patterns leave the pixel counts open, since they depend on the measured text. Literal signs
    // such as + and the brackets are escaped.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {}},
        {2, {{"artikel", "„Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über den Rand"}}},
        {3, {{"alt", "Die Spalte „Alt“ ist leer; das Format 0,00 braucht eine Zahl"}}},
        {4, {{"ean", "„4,00699E\\+12“ in der Spalte „EAN“ hat die Tabellenkalkulation als Zahl in wissenschaftlicher "
                     "Schreibweise gespeichert: .*als Text formatieren.*"}}},
        {5, {{"ean", "Barcode 1 hat keinen Inhalt: die Spalte „EAN“ ist leer"}}},
        {6,
         {{"preis", "„gratis“ in der Spalte „Preis“ ist keine Zahl \\(Format €\\)"},
          {"ean", "Prüfziffer falsch: 4006381333932.*"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const RowCheck checked = check_row(store, table, c.row);
        // This must stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(checked.findings.size(), c.findings.size()) << row_finding_lines(checked.findings);
        // Findings are compared in order, so row 6 must report the price before the barcode.
        for (std::size_t i = 0; i < c.findings.size(); ++i) {
            const RowFinding& f = checked.findings[i];
            EXPECT_EQ(f.row, c.row);
            EXPECT_EQ(f.object_id, c.findings[i].first);
            // regex_match needs the whole message to fit, hence the .* where a tail is left open.
            EXPECT_TRUE(std::regex_match(f.message, std::regex(c.findings[i].second))) << f.message;
            // Even the barcode without content in row 5 leaves this flag clear; the undecodable
            // picture in a later test sets it.
            EXPECT_FALSE(f.not_drawn);
        }
    }
    // A clean row's picture is the filled layout's, as a series writes it.
    const RowCheck brot = check_row(store, table, 1);
    // The € format keeps the cell's thousands point, while 0,00 drops it: 1.499,00 becomes 1499,00
    // behind the literal "statt".
    EXPECT_EQ(*brot.filled.get_object(std::string("preis"))->text, "1.299,00 €");
    EXPECT_EQ(*brot.filled.get_object(std::string("alt"))->text, "statt 1499,00");
    EXPECT_EQ(image_to_dmn_bytes(brot.picture),
              image_to_dmn_bytes(compose_scene(fill_layout_fields(store, table, 1))));
    // The printed number is the row index plus one, so row 3 reads as "Zeile 4" although its entry
    // in the table's lines is 5.
    EXPECT_EQ(row_finding_line(check_row(store, table, 3).findings.at(0)),
              "Zeile 4: Die Spalte „Alt“ ist leer; das Format 0,00 braucht eine Zahl");
}

TEST(RowCheck, ATextInAFixedBoxIsNamedWhenItsRowDoesNotFitTheBox)
{
    // The article in a box of 150 × 30 on the tag: a long name runs past the
    // box (and, at 22 pixels, past the tag) unless it may shrink.
    struct Case {
        // Without a value the article keeps its set size and may overflow; shrink and wrap must
        // each leave row 2 without a finding.
        std::optional<TextFit> fit;
        std::size_t row;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0, {}},
        {std::nullopt, 2,
         {"„Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über den Rand",
          "„Bio-Vollkornbrot mit Sonnenblumenkernen“ ragt [0-9]+ px über seine Box"}},
        {TextFit::shrink, 2, {}},
        {TextFit::wrap, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The store is built anew for each case because the article is changed in place through
        // the reference below.
        ObjectStore store = price_tag();
        LayoutObject& article = *store.get_object(std::string("artikel"));
        // The box ends at x = 154, well inside the tag, so a finding about the tag's edge comes
        // from the text running on, not from the box.
        article.box_width = 150;
        article.box_height = 30;
        article.fit = c.fit;
        const DataTable table = prices();
        const RowCheck checked = check_row(store, table, c.row, {{}, false});
        std::vector<std::string> found;
        for (const RowFinding& f : checked.findings)
            if (f.object_id == "artikel") found.push_back(f.message);
        ASSERT_EQ(found.size(), c.findings.size()) << row_finding_lines(checked.findings);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_TRUE(std::regex_match(found[i], std::regex(c.findings[i]))) << found[i];
        // The figures are those of the text as filled.
        if (found.size() == 2) {
            // Measured on the filled object, since the layout's own text is still the placeholder
            // {{Artikel}}.
            const TextOverflow past = text_overflow(*checked.filled.get_object(std::string("artikel")));
            // The leading blank anchors the number: without it, an expected 12 would also be found
            // in "112 px".
            EXPECT_NE(found[0].find(" " + std::to_string(past.tag) + " px"), std::string::npos) << found[0];
            EXPECT_NE(found[1].find(" " + std::to_string(past.box) + " px"), std::string::npos) << found[1];
        }
    }
}

TEST(RowCheck, APictureThatDoesNotDecodeIsAnUndrawnObjectOfEveryRow)
{
    ObjectStore store = price_tag();
    LayoutObject picture;
    picture.id = "bild";
    picture.type = ObjectKind::image;
    picture.x = 0;
    picture.y = 100;
    picture.width = 20;
    picture.height = 20;
    // These are just the first four bytes of the eight-byte PNG signature, so decoding has to
    // fail.
    picture.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
    store.add_front(picture);
    // Row 0 is otherwise clean, so the single finding can come from nothing but the picture.
    const RowCheck checked = check_row(store, prices(), 0);
    ASSERT_EQ(checked.findings.size(), 1u) << row_finding_lines(checked.findings);
    EXPECT_EQ(checked.findings[0].object_id, "bild");
    EXPECT_TRUE(checked.findings[0].not_drawn);
    // Searching backwards from position 0 tests for a prefix; the reason after the colon is left
    // open.
    EXPECT_EQ(checked.findings[0].message.rfind("Bild 1 kann nicht gelesen werden: ", 0), 0u) << checked.findings[0].message;
    EXPECT_TRUE(has_undrawn_object(checked.findings));
}

TEST(RowCheck, AFieldWithoutAColumnIsNoFindingOfTheRowAndRowsOutsideRaise)
{
    DataTable table = prices();
    // Renaming the third heading leaves {{Alt:0,00}} without a column. That is a fault of the
    // layout against the table, reported once by fields_without_column rather than again for each
    // row.
    table.columns[2] = "Vorher";
    EXPECT_EQ(fields_without_column(price_tag(), table), (std::vector<std::string>{"Alt"}));
    EXPECT_TRUE(check_row(price_tag(), table, 0).findings.empty());
    // The table has rows 0 to 6, so 7 is the first index outside.
    EXPECT_THROW(check_row(price_tag(), table, 7), LumevaError);
}

TEST(RowCheck, PixelsPastTheTagEdge)
{
    // The result is the largest distance past an edge, not a sum: the last box is out by 1, 1, 4
    // and 72 pixels and gives 72. Right and bottom are exclusive, so a box ending at 296 and 128
    // gives 0.
    const std::pair<DrawnBox, int> cases[] = {
        {{0, 0, 296, 128}, 0}, {{-3, 0, 10, 10}, 3}, {{0, -5, 10, 10}, 5},
        {{280, 0, 334, 10}, 38}, {{0, 100, 10, 130}, 2}, {{-1, -1, 300, 200}, 72},
    };
    for (const auto& [box, past] : cases) EXPECT_EQ(pixels_past_tag_edge(box.x1, box.y1, box.x2, box.y2), past);
}

}  // namespace
