// SPDX-License-Identifier: GPL-3.0-or-later
// The example layouts the editor offers as templates, with the table beside
// each: they load and draw, every field has its column, every row draws, the
// check before writing finds nothing in any row, and the boxed texts keep the
// edge they are aligned to whatever the row.
#include "cli_run.h"

#include "check/code_check.h"
#include "check/code_reader.h"
#include "check/row_check.h"
#include "model/data_table.h"
#include "model/file_io.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/text_layout.h"
#include "render/text_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

const fs::path EXAMPLES = LUMEVA_EXAMPLES_DIR;

struct Example {
    const char* name;
    std::size_t codes;          // QR codes and barcodes in the layout
    std::size_t right_aligned;  // boxed texts aligned right (the price tag's prices)
};

const Example ALL_EXAMPLES[] = {{"preisschild", 1, 2}, {"namensschild", 1, 0}, {"regaletikett", 1, 0}};

void PrintTo(const Example& example, std::ostream* os)
{
    *os << example.name;
}

class Examples : public test::CliFolder, public ::testing::WithParamInterface<Example> {
protected:
    fs::path layout() const { return EXAMPLES / (std::string(GetParam().name) + ".lumeva"); }
    fs::path table() const { return EXAMPLES / (std::string(GetParam().name) + ".csv"); }
};

TEST_P(Examples, LoadsAndDrawsWithEveryFieldInItsTable)
{
    const ObjectStore store = store_from_document(read_layout_file(layout()));
    EXPECT_GT(store.size(), 3u);
    std::vector<ObjectProblem> problems;
    compose_scene(store, nullptr, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().message;

    const DataTable data = read_data_table(table());
    EXPECT_GE(data.rows.size(), 3u);
    EXPECT_NO_THROW(check_layout_fields(store, data));
    EXPECT_FALSE(layout_fields(store).empty());
}

TEST_P(Examples, EveryRowDrawsAndItsCodesReadBack)
{
    if (!code_decoder_available()) GTEST_SKIP() << "built without the code decoder";
    const ObjectStore store = store_from_document(read_layout_file(layout()));
    const DataTable data = read_data_table(table());
    for (std::size_t row = 0; row < data.rows.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        const ObjectStore filled = fill_layout_fields(store, data, row);
        std::vector<ObjectProblem> problems;
        const RgbImage picture = compose_scene(filled, nullptr, problems);
        EXPECT_TRUE(problems.empty()) << problems.front().message;
        const std::vector<CodeVerdict> verdicts = check_codes(filled, picture);
        EXPECT_EQ(verdicts.size(), GetParam().codes);
        for (const CodeVerdict& v : verdicts)
            EXPECT_EQ(code_status_text(v.status), "readable") << v.content;
    }
}

// What a series runs before the first tag: a finding in a shipped table would
// stop it at once.
TEST_P(Examples, TheRowCheckFindsNothingInAnyRow)
{
    const ObjectStore store = store_from_document(read_layout_file(layout()));
    const DataTable data = read_data_table(table());
    EXPECT_TRUE(fields_without_column(store, data).empty());
    RowCheckOptions options;
    options.read_codes = code_decoder_available();
    for (std::size_t row = 0; row < data.rows.size(); ++row) {
        const RowCheck checked = check_row(store, data, row, options);
        EXPECT_TRUE(checked.findings.empty()) << row_finding_lines(checked.findings);
    }
}

// The last column of ink in the text's layer; -1 when it has none.
int ink_right(const LayoutObject& text)
{
    const std::optional<Rendered> drawn = render_text_object(text);
    int right = -1;
    if (!drawn) return right;
    for (int y = 0; y < drawn->layer.height(); ++y)
        for (int x = right + 1; x < drawn->layer.width(); ++x)
            if (drawn->layer.at(x, y).a != 0) right = x;
    return right;
}

// Every boxed text of every row lies within its box, and its lines keep the
// box's edge or centre that the text is aligned to: a right-aligned price ends
// on the box's last inner column whether it is 0,99 € or 1.299,00 €, and so
// does its ink, give or take the pixel a shrunk glyph's rounding moves it.
TEST_P(Examples, BoxedTextsKeepTheirAlignedEdgeInEveryRow)
{
    const ObjectStore store = store_from_document(read_layout_file(layout()));
    const DataTable data = read_data_table(table());
    std::size_t boxed = 0;
    std::map<std::string, std::pair<int, int>> right_ink;  // per right-aligned text: least and most
    for (std::size_t row = 0; row < data.rows.size(); ++row) {
        const ObjectStore filled = fill_layout_fields(store, data, row);
        for (const LayoutObject& obj : filled.objects()) {
            if (!obj.is(ObjectKind::text) || !text_box_size(obj)) continue;
            const std::optional<TextLayout> laid = layout_text(obj);
            if (!laid) continue;  // an empty cell
            SCOPED_TRACE("row " + std::to_string(row + 1) + ": " + *obj.text);
            ++boxed;
            EXPECT_TRUE(laid->fits());
            for (const TextLine& line : laid->lines) {
                switch (obj.align.value_or(TextAlign::left)) {
                case TextAlign::left: EXPECT_EQ(line.x, 1); break;
                case TextAlign::right: EXPECT_EQ(line.x + line.width, laid->box_w - 1); break;
                case TextAlign::center: EXPECT_LE(std::abs(2 * line.x + line.width - laid->box_w), 1); break;
                }
            }
            if (obj.align != TextAlign::right) continue;
            const int right = ink_right(obj);
            auto [it, first] = right_ink.try_emplace(obj.id, right, right);
            it->second = {std::min(it->second.first, right), std::max(it->second.second, right)};
        }
    }
    EXPECT_GE(boxed, data.rows.size());
    EXPECT_EQ(right_ink.size(), GetParam().right_aligned);
    for (const auto& [id, range] : right_ink) EXPECT_LE(range.second - range.first, 1) << id;
}

// What the README's tour does: one picture per row from the command line.
TEST_P(Examples, TheCommandLineDrawsOnePicturePerRow)
{
    const test::CliRun r = cli({"render", layout().string(), "--data", table().string(), "-o", path("{row:03}.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::size_t rows = read_data_table(table()).rows.size();
    for (std::size_t row = 1; row <= rows; ++row) {
        const std::string name = std::string(row < 10 ? "00" : "0") + std::to_string(row) + ".png";
        const auto png = decode_rgb(read_file_text(path(name), 1 << 24));
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, 296);
        EXPECT_EQ(png->height, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::ValuesIn(ALL_EXAMPLES),
                         [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

}  // namespace
