// SPDX-License-Identifier: GPL-3.0-or-later
// The example layouts the editor offers as templates, with the table beside
// each: they load and draw, every field has its column, every row draws, and
// every code of every row reads back from the tag's picture.
#include "cli_run.h"

#include "check/code_check.h"
#include "check/code_reader.h"
#include "model/data_table.h"
#include "model/file_io.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

const fs::path EXAMPLES = LUMEVA_EXAMPLES_DIR;

struct Example {
    const char* name;
    std::size_t codes;  // QR codes and barcodes in the layout
};

const Example ALL_EXAMPLES[] = {{"preisschild", 1}, {"namensschild", 1}, {"regaletikett", 1}};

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
