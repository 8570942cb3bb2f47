// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures inside a layout from someone else: only raster formats are read, and
// nothing inside the picture can make the tool open another file.
#include "cli_run.h"
#include "fifo_watch.h"

#include "model/base64.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

using test::CliRun;
using test::FifoWatch;
using CliPictures = test::CliFolder;

// The tests place foreign bytes as the picture of a layout and run the tool on it. SVG must be
// refused by its format, before a file it names is opened, and damaged or unknown raster data must
// end with a reason and no output file. The helpers build such bytes and wrap them as Base64 in a
// layout whose picture fills the display. A watched FIFO shows whether the tool opened a path
// named in the picture.
std::string layout_with_picture(const std::string& bytes)
{
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    return R"({"format": "lumeva-layout", "objects": [{"type": "image", "x": 0, "y": 0, "width": 296, "height": 128, )"
           R"("image_base64": ")" +
           base64_encode(raw) + "\"}]}";
}

// The picture's only content is a link to href. The text goes in as it is, so it must not contain
// a quote or other XML markup.
std::string svg_naming(const std::string& href)
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="296" height="128">)"
           R"(<image x="0" y="0" width="296" height="128" xlink:href=")" +
           href + R"("/></svg>)";
}

// A valid PNG of the display's size, encoded in memory. It serves both as a target for the SVG
// links and as the source of the damaged PNG.
std::string black_png()
{
    QImage img(296, 128, QImage::Format_RGB32);
    img.fill(Qt::black);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return data.toStdString();
}


}  // namespace

TEST_F(CliPictures, SvgPicturesAreRefusedWithoutOpeningWhatTheyName)
{
    // The target exists and is a good picture, so a refusal cannot be explained by a missing file.
    // It lies one folder above the layouts, where "../outside.png" leads.
    const std::string outside = write("outside.png", black_png());
    fs::create_directory(path("layouts"));
    const std::string fifo = path("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The file holds an SVG that names its own path, so following the link would lead back to the
    // same picture.
    const std::string self = path("self.svg");
    write("self.svg", svg_naming(self));

    // The last case nests its references: c uses b twice, b uses a twice, and a holds two circles,
    // so drawing it would give 2 * 2 * 2 = 8 circles. Like the text case it names no file and must
    // still be refused.
    const struct {
        const char* name;
        std::string svg;
    } cases[] = {
        {"text (a font lookup without an application)",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="296" height="128"><text y="20">A</text></svg>)"},
        {"absolute path", svg_naming(outside)},
        {"file URL", svg_naming("file://" + outside)},
        {"relative path", svg_naming("../outside.png")},
        {"FIFO", svg_naming(fifo)},
        {"itself", svg_naming(self)},
        {"nested use", R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)"
                       R"(<defs><g id="a"><circle r="9"/><circle r="8"/></g><g id="b"><use xlink:href="#a"/>)"
                       R"(<use xlink:href="#a"/></g><g id="c"><use xlink:href="#b"/><use xlink:href="#b"/></g></defs>)"
                       R"(<use xlink:href="#c"/></svg>)"},
    };
    for (const auto& c : cases) {
        const std::string layout = write("layouts/picture.lumeva", layout_with_picture(c.svg));
        const std::string out = path("out.png");
        // A new watch for each case, set up before the tool starts, so an opening is put down to
        // the right SVG.
        FifoWatch watch(fifo);
        const CliRun r = cli({"render", layout, "-o", out});
        EXPECT_EQ(r.code, 1) << c.name << ": " << r.err;
        // The same message for each case shows that the format decides, not what the SVG refers
        // to.
        EXPECT_NE(r.err.find("SVG wird nicht unterstützt (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"), std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.name;
        EXPECT_FALSE(watch.opened()) << c.name << ": the FIFO was opened";
    }
}

TEST_F(CliPictures, RasterPicturesThatDoNotDecodeEndTheToolWithTheirReason)
{
    const std::string png = black_png();
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"PNG cut short", png.substr(0, png.size() / 2), "die PNG-Daten sind beschädigt"},
        {"TIFF bytes", std::string("II*\0\x08\0\0\0", 8), "TIFF wird nicht unterstützt"},
        {"no picture", "just some text", "unbekanntes Format"},
    };
    for (const auto& c : cases) {
        const std::string layout = write("picture.lumeva", layout_with_picture(c.bytes));
        // Both commands have to draw the picture, so both must give the reason and write no file.
        for (const char* command : {"render", "bitmap"}) {
            const CliRun r = cli({command, layout, "-o", path("out.png")});
            EXPECT_EQ(r.code, 1) << c.name << " " << command;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << " " << command << ": " << r.err;
            EXPECT_FALSE(fs::exists(path("out.png"))) << c.name << " " << command;
        }
    }
}
