// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

using test::CliRun;
using CliLayout = test::CliFolder;

// The tests run the tool on small layouts and compare exit codes, files, stdout and stderr with
// fixed text or with what the library computes in the same process. Each test writes its own
// layout into the fixture's folder and passes that path to cli(), so the order of the tests does
// not matter. Three tests share this scene, whose entries 0 and 3 are the ones the boxes command
// reports. Exit codes split failures in two: 1 for a layout that cannot be loaded or drawn, 2 for
// a call that is itself wrong.
const char* SCENE = R"({"format": "lumeva-layout", "objects": [
  {"type": "rect", "x": 10, "y": 10, "width": 100, "height": 50, "fill": "white", "stroke": "black", "stroke_width": 3},
  {"type": "hexagon"},
  {"type": "image", "x": 0, "y": 0, "image_base64": ""},
  {"type": "rect", "x": 150, "y": 20, "width": 80, "height": 40, "rotation": 30, "fillMode": "black"}
]})";

}  // namespace

TEST_F(CliLayout, RenderAndBitmapGiveThePictureTheEditorComposes)
{
    // The expected picture comes from reading the same file and composing it here, so a difference
    // points at what the command does around the composing: its options, its encoding or its
    // writing.
    const std::string layout = write("scene.lumeva", SCENE);
    const RgbImage expected = compose_scene(store_from_document(read_layout_file(layout)));

    ASSERT_EQ(cli({"render", layout, "-o", path("out.png")}).code, 0);
    const auto png = decode_rgb(read_file_text(path("out.png"), 1 << 24));
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, expected);
    // The 3 pixel stroke starts at the rectangle's own corner, so (10, 10) is black. (20, 20) lies
    // 10 pixels further in, past the stroke, and shows the white fill. These two pixels also catch
    // a mistake that both composing paths would share.
    EXPECT_EQ(png->pixel(10, 10)[0], 0);  // the outline
    EXPECT_EQ(png->pixel(20, 20)[0], 255);

    const CliRun to_stdout = cli({"render", layout, "-o", "-"});
    ASSERT_EQ(to_stdout.code, 0);
    // The decoded result is compared without a check of its own: a failed decode holds no picture
    // and so is unequal to the expected one.
    EXPECT_EQ(decode_rgb(to_stdout.out), expected);

    ASSERT_EQ(cli({"bitmap", layout, "-o", path("out.bin")}).code, 0);
    const std::string bits = read_file_text(path("out.bin"), 1 << 20);
    const auto want = image_to_dmn_bytes(expected);
    EXPECT_EQ(bits, std::string(want.begin(), want.end()));
    // One bit for each pixel of the 296 by 128 display: 37888 pixels / 8 = 4736 bytes, with no
    // header before them.
    EXPECT_EQ(bits.size(), 4736u);
}

TEST_F(CliLayout, BoxesNameTheFileIndexOfEveryDrawnObject)
{
    const std::string layout = write("scene.lumeva", SCENE);
    const CliRun r = cli({"boxes", layout});
    ASSERT_EQ(r.code, 0) << r.err;
    // The second printed index is 3, not 1: indices count the entries of the file, including those
    // that give no box. Turned by 30 degrees, 80 by 40 needs about 89.3 by 74.6 pixels. The
    // expected box is 90 by 76 and still starts at (150, 20), so x and y stay the top left corner
    // of the turned shape.
    EXPECT_EQ(r.out,
              "{\"index\": 0, \"type\": \"rect\", \"box\": [10, 10, 110, 60]}\n"
              "{\"index\": 3, \"type\": \"rect\", \"box\": [150, 20, 240, 96]}\n");
}

TEST_F(CliLayout, NormalizeWritesWhatSavingWritesAndIsStable)
{
    // The display here is twice 296 by 128, so lengths are halved on reading. The odd values land
    // on halves and show the rounding to the even neighbour: x 5 gives 2.5 and then 2, y 7 gives
    // 3.5 and then 4, width 201 gives 100, stroke 7 gives 4. A number given as text and names in
    // capitals must be read too.
    const std::string layout = write("old.lumeva", R"({"format": "lumeva-layout", "display": {"width": 592, "height": 256},
      "objects": [{"type": " RECT ", "x": 5, "y": "7", "width": 201, "strokeWidth": 7, "fill": "WHITE"}]})");
    ASSERT_EQ(cli({"normalize", layout, "-o", path("a.lumeva")}).code, 0);
    const std::string a = read_file_text(path("a.lumeva"), 1 << 20);
    EXPECT_NE(a.find("\"display\": {\n    \"width\": 296,\n    \"height\": 128\n  }"), std::string::npos) << a;
    EXPECT_NE(a.find("\"x\": 2,\n      \"y\": 4,\n      \"width\": 100,\n      \"height\": 25,"), std::string::npos) << a;
    EXPECT_NE(a.find("\"fill\": \"white\""), std::string::npos);
    EXPECT_NE(a.find("\"stroke_width\": 4"), std::string::npos);

    // The second pass must change nothing. It would halve the lengths again if the first had kept
    // the old display size in the file.
    const CliRun again = cli({"normalize", path("a.lumeva"), "-o", "-"});
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.out, a);
}

TEST_F(CliLayout, FailuresPrintTheGermanMessageAndExitWithOne)
{
    const CliRun wrong = cli({"render", write("w.lumeva", R"({"format": "x"})"), "-o", path("w.png")});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "Layout konnte nicht geladen werden: Ungültiges Format\n");
    // A refused layout must not leave an empty or partial picture behind.
    EXPECT_FALSE(fs::exists(path("w.png")));

    const CliRun missing = cli({"boxes", path("none.lumeva")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("Layout konnte nicht geladen werden: "), std::string::npos);

    // --quiet is taken by send: the failure is the layout's.
    const CliRun quiet = cli({"send", path("none.lumeva"), "--quiet"});
    // An option that send did not know would end with 2, so the 1 shows that the call was accepted
    // and the run got as far as the layout.
    EXPECT_EQ(quiet.code, 1);
    EXPECT_NE(quiet.err.find("Layout konnte nicht geladen werden: "), std::string::npos) << quiet.err;

    const CliRun broken = cli({"bitmap", write("b.lumeva", "{\"format\": "), "-o", "-"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("JSON"), std::string::npos);

    // A billion pixels each way must be refused by size. The picture would go to stdout here, so
    // stdout has to stay empty: a reader of the pipe must not receive part of a PNG.
    const CliRun huge = cli({"render", write("h.lumeva", R"({"format": "lumeva-layout", "objects": [{"type": "rect", "width": 1e9, "height": 1e9}]})"), "-o", "-"});
    EXPECT_EQ(huge.code, 1);
    EXPECT_NE(huge.err.find("zu groß"), std::string::npos) << huge.err;
    EXPECT_TRUE(huge.out.empty());
}

TEST_F(CliLayout, UsageErrorsExitWithTwoAndHelpWithZero)
{
    const std::string layout = write("scene.lumeva", SCENE);
    // In order: no command, an unknown command, no output, no layout, an unknown option, -o
    // without its value, an option that belongs to another command, and a value for an option that
    // takes none. The layout is valid, so it cannot be the cause of a failure.
    const std::vector<std::vector<std::string>> wrong_calls = {
        {}, {"paint", layout}, {"render", layout}, {"render", "-o", "x.png"},
        {"boxes", layout, "--colour", "red"}, {"render", layout, "-o"},
        {"render", layout, "--quiet", "-o", "x.png"}, {"send", layout, "--quiet=1"}};
    for (const auto& args : wrong_calls) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty()) << ::testing::PrintToString(args);
    }
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command : {"render", "bitmap", "boxes", "normalize", "check"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
        const CliRun h = cli({command, "--help"});
        EXPECT_EQ(h.code, 0) << command;
        EXPECT_NE(h.out.find(std::string("lumeva-cli ") + command), std::string::npos) << command;
    }
}

TEST_F(CliLayout, RenderTagWritesTheOneBitPictureOfTheTagBitmap)
{
    const std::string layout = write("scene.lumeva", SCENE);
    const RgbImage composed = compose_scene(store_from_document(read_layout_file(layout)));
    ASSERT_EQ(cli({"render", layout, "--tag", "-o", path("tag.png")}).code, 0);
    const std::string bytes = read_file_text(path("tag.png"), 1 << 24);
    // Guards the index 24 below. That offset follows from the 8 byte signature, the chunk's length
    // and type (4 bytes each) and the width and height (4 bytes each).
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[24]), 1u);  // IHDR bit depth
    QImage img;
    ASSERT_TRUE(img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    ASSERT_EQ(img.size(), QSize(296, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 296; ++x) {
            const std::uint8_t* p = composed.pixel(x, y);
            // Both sides are yes or no: white in the PNG against light in the composed picture. A
            // grey pixel would count as dark. The assertion is fatal, so a wrong picture stops at
            // its first differing pixel instead of reporting up to 37888 of them.
            ASSERT_EQ(qGray(img.pixel(x, y)) == 255, tag_pixel_light(p[0], p[1], p[2])) << x << "," << y;
        }
}
