// SPDX-License-Identifier: GPL-3.0-or-later
// The conventions scripts rely on: "-" for standard input and output, the output
// format from the name's extension, help and usage errors.
#include "cli_run.h"

#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "render/tag_png.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

using test::CliRun;
using test::CliStart;
using CliStreams = test::CliFolder;

// The text holds a field, so the scene serves calls with a table and without one. Where no table
// is given, the expected picture is composed from the layout with the field unfilled.
const char* SCENE = R"({"format": "lumeva-layout", "objects": [
  {"type": "rect", "x": 10, "y": 10, "width": 100, "height": 50, "fill": "white", "stroke": "black", "stroke_width": 3},
  {"type": "text", "x": 120, "y": 70, "text": "{{Name}}", "font_size": 30},
  {"type": "rect", "x": 150, "y": 20, "width": 80, "height": 40, "rotation": 30, "fillMode": "black"}
]})";

CliStart with_input(const std::string& bytes)
{
    CliStart start;
    start.in = bytes;
    return start;
}

// The pixels a picture file shows, read by Qt, as black (true) or not.
std::vector<bool> black_pixels(const std::string& bytes)
{
    // Data that Qt cannot read, or a picture of another size, gives an empty list. Compared with
    // the 37888 pixels of a tag it fails the test instead of reading outside the picture.
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        img.size() != QSize(296, 128))
        return {};
    // Row by row from the top, each from left to right. The list built in
    // TheOutputFormatFollowsTheExtension has the same order, which lets the two be compared
    // directly.
    std::vector<bool> black;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 296; ++x) black.push_back(qGray(img.pixel(x, y)) < 128);
    return black;
}

}  // namespace

// Runs each command twice, once with a file and once with the same bytes on standard input, and
// compares code, output and errors of the two runs. No expected text is needed that way, and a
// message that named its input differently would show.
TEST_F(CliStreams, ADashReadsStandardInputAndWritesStandardOutput)
{
    const std::string layout_text = SCENE;
    const std::string layout = write("scene.lumeva", layout_text);
    const std::string data = write("names.csv", "Name\nKäse\n");
    struct Case {
        const char* name;
        std::vector<std::string> from_file;  // the same call with files
        std::vector<std::string> from_stdin;
        std::string in;
    };
    // In the last case the table is piped and the layout stays a file. Its one row needs no {row}
    // in the name, and each of the two calls writes its own picture.
    const std::vector<Case> cases = {
        {"render", {"render", layout, "-o", "-"}, {"render", "-", "-o", "-"}, layout_text},
        {"render --tag", {"render", layout, "--tag", "-o", "-"}, {"render", "-", "--tag", "-o", "-"}, layout_text},
        {"bitmap", {"bitmap", layout, "-o", "-"}, {"bitmap", "-", "-o", "-"}, layout_text},
        {"normalize", {"normalize", layout, "-o", "-"}, {"normalize", "-", "-o", "-"}, layout_text},
        {"boxes", {"boxes", layout}, {"boxes", "-"}, layout_text},
        {"check", {"check", layout}, {"check", "-"}, layout_text},
        {"render --data -", {"render", layout, "--data", data, "-o", path("file.png")},
         {"render", layout, "--data", "-", "-o", path("stdin.png")}, "Name\nKäse\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun file = cli(c.from_file);
        const CliRun piped = cli(c.from_stdin, with_input(c.in));
        EXPECT_EQ(piped.code, file.code) << piped.err;
        EXPECT_EQ(piped.out, file.out);
        EXPECT_EQ(piped.err, file.err);
    }
    // The streams compared in the loop do not hold this picture, so the two files are compared
    // here.
    EXPECT_EQ(read_file_text(path("stdin.png"), 1 << 24), read_file_text(path("file.png"), 1 << 24));
    // The bitmap's 4736 bytes pass unchanged, zero bytes and all.
    const CliRun bits = cli({"bitmap", "-", "-o", "-"}, with_input(layout_text));
    // One bit a pixel: 296 × 128 / 8 = 4736 bytes.
    ASSERT_EQ(bits.out.size(), TAG_BITMAP_BYTES);
    const auto want = image_to_dmn_bytes(compose_scene(store_from_document(parse_layout_document(layout_text))));
    EXPECT_EQ(bits.out, std::string(want.begin(), want.end()));
}

// Covers input that is read but faulty, with code 1, and calls that may not use standard input as
// they ask, with code 2. One stream cannot give both layout and table, since the first reader
// would use it up.
TEST_F(CliStreams, StandardInputIsReadAsAFileIsAndOnlyOnce)
{
    const std::string layout = write("scene.lumeva", SCENE);
    const std::string table = write("names.csv", "Name\nKäse\n");
    const std::string reg = path("register.sqlite");
    // Without the line that points at the help, because series, update and tags each name their
    // own command there.
    const std::string register_refusal =
        "Das Register braucht eine Layout-Datei, nicht die Standardeingabe: es hält den Pfad des Layouts fest\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string in;
        int code;
        std::string err;  // the start of stderr
    };
    // The first three cases reach the parser and fail on the content. The others are refused for
    // the way they are called, although the piped layout itself is valid.
    const std::vector<Case> cases = {
        {"empty input", {"render", "-", "-o", "-"}, "", 1, "Layout konnte nicht geladen werden: "},
        {"a byte-order mark", {"render", "-", "-o", "-"}, "\xEF\xBB\xBF" + std::string(SCENE), 1,
         "Layout konnte nicht geladen werden: "},
        {"a bad table", {"render", layout, "--data", "-", "-o", path("t-{row}.png")}, "Name\n", 1,
         "Die Tabelle konnte nicht gelesen werden: Die Tabelle hat keine Datenzeilen"},
        {"layout and table both", {"render", "-", "--data", "-", "-o", path("t-{row}.png")}, SCENE, 2,
         "Nur eine Eingabe kann die Standardeingabe (-) sein\nMehr dazu: lumeva-cli render --help\n"},
        {"series with both", {"series", "-", "-"}, SCENE, 2,
         "Nur eine Eingabe kann die Standardeingabe (-) sein\nMehr dazu: lumeva-cli series --help\n"},
        // The register keeps the layout's path, so its layout must be a file.
        {"series bound to a register", {"series", "-", table, "--key", "Name", "--register", reg}, SCENE, 2,
         register_refusal + "Mehr dazu: lumeva-cli series --help\n"},
        {"update", {"update", "-", table, "--register", reg}, SCENE, 2,
         register_refusal + "Mehr dazu: lumeva-cli update --help\n"},
        {"tags --stale", {"tags", "--stale", "-", table, "--register", reg}, SCENE, 2,
         register_refusal + "Mehr dazu: lumeva-cli tags --help\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = cli(c.args, with_input(c.in));
        EXPECT_EQ(r.code, c.code);
        // Compares the start alone, as the load errors go on with a reason that is not fixed here.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // t-1.png would be the first picture of a table, and a register opened too early would leave
    // its file behind.
    EXPECT_FALSE(fs::exists(path("t-1.png")));
    EXPECT_FALSE(fs::exists(reg));
}

// The expected bytes come from the encoders called directly on the composed scene. The black
// pixels are worked out separately from the light test of the tag, and Qt reads the files back as
// a second opinion.
TEST_F(CliStreams, TheOutputFormatFollowsTheExtension)
{
    const std::string layout = write("scene.lumeva", SCENE);
    const RgbImage composed = compose_scene(store_from_document(read_layout_file(layout)));
    std::vector<bool> tag;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 296; ++x) {
            const std::uint8_t* p = composed.pixel(x, y);
            // The list holds true for black, the test answers for light, hence the negation.
            tag.push_back(!tag_pixel_light(p[0], p[1], p[2]));
        }
    const std::string pbm = encode_tag_pbm(composed);
    ASSERT_EQ(pbm.rfind("P4\n296 128\n", 0), 0u);
    // The header "P4\n296 128\n" has 3 + 8 = 11 bytes. A row packs 296 pixels into 37 bytes, and
    // 128 rows make 4736, so the file has 4747 bytes.
    EXPECT_EQ(pbm.size(), 11u + 37u * 128u);
    EXPECT_EQ(black_pixels(pbm), tag);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file;      // what the call writes; empty: stdout
        std::string expected;  // its bytes
    };
    // A PBM knows just black and white, so --tag changes nothing there, while for PNG it selects
    // the other encoder. --format wins over the extension, as f.img shows, and standard output
    // without it gets a PNG.
    const std::vector<Case> cases = {
        {".png", {"-o", path("a.png")}, path("a.png"), encode_png(composed)},
        {".PNG in capitals", {"-o", path("b.PNG")}, path("b.PNG"), encode_png(composed)},
        {".png with --tag", {"--tag", "-o", path("c.png")}, path("c.png"), encode_tag_png(composed)},
        {".pbm", {"-o", path("d.pbm")}, path("d.pbm"), pbm},
        {".pbm with --tag", {"--tag", "-o", path("e.pbm")}, path("e.pbm"), pbm},
        {"--format pbm on stdout", {"--format", "pbm", "-o", "-"}, "", pbm},
        {"--format png over the extension", {"--format", "png", "-o", path("f.img")}, path("f.img"),
         encode_png(composed)},
        {"stdout without --format", {"-o", "-"}, "", encode_png(composed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"render", layout};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = cli(args);
        // Stops here on failure, before the file the call should have written is read.
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(c.file.empty() ? r.out : read_file_text(c.file, 1 << 24), c.expected);
    }
    // Uses c.png from the --tag case, so it has to come after the loop: the PNG for the tag must
    // show the same black pixels as the PBM.
    EXPECT_EQ(black_pixels(read_file_text(path("c.png"), 1 << 24)), tag);
}

TEST_F(CliStreams, AnOutputNameOfNoKnownFormatIsRefusedBeforeAnythingIsWritten)
{
    const std::string layout = write("scene.lumeva", SCENE);
    const std::string data = write("names.csv", "Name\nA\nB\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The last extension counts, so t-{row}.png.txt is refused in spite of its .png. For "-" there
    // is no name to go by, and the fault lies in the value of --format.
    const std::vector<Case> cases = {
        {{"render", layout, "-o", path("out.jpg")},
         "„" + path("out.jpg") + "“: Das Format folgt aus der Endung des Namens, .png oder .pbm (oder --format png|pbm)"},
        {{"render", layout, "-o", path("out")},
         "„" + path("out") + "“: Das Format folgt aus der Endung des Namens, .png oder .pbm (oder --format png|pbm)"},
        {{"render", layout, "--data", data, "-o", path("t-{row}.png.txt")},
         "„" + path("t-{row}.png.txt") +
             "“: Das Format folgt aus der Endung des Namens, .png oder .pbm (oder --format png|pbm)"},
        {{"render", layout, "--format", "gif", "-o", "-"}, "Unbekanntes Format „gif“: --format kennt png und pbm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.message + "\nMehr dazu: lumeva-cli render --help\n");
        EXPECT_EQ(r.out, "");
    }
    // Lists what may be there, the layout and the table, instead of looking for pictures. A file
    // under a refused name, such as out.jpg or t-1.png.txt, would be noticed too.
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_TRUE(e.path().extension() == ".lumeva" || e.path().extension() == ".csv") << e.path();
    }
}

// Both ways of asking for help must give the same text on standard output with code 0. A wrong
// call gives code 2, with its message on standard error and nothing on standard output, so a
// script does not take it for a result.
TEST_F(CliStreams, HelpOfACommandAndUsageErrorsThatPointAtIt)
{
    const std::string layout = write("scene.lumeva", SCENE);
    for (const char* command : {"render", "bitmap", "boxes", "normalize", "check", "readers", "send", "series"}) {
        SCOPED_TRACE(command);
        const CliRun help = cli({"help", command});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out, cli({command, "--help"}).out);
        // The help must begin with the usage line of its own command, so equal but wrong texts for
        // both spellings would not pass.
        EXPECT_EQ(help.out.rfind(std::string("Aufruf: lumeva-cli ") + command, 0), 0u) << help.out;
    }
    EXPECT_EQ(cli({"help"}).out, cli({"--help"}).out);

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The hint depends on how far the call was understood: with no command or an unknown one it
    // points at the general help, otherwise at the help of that command. The first case passes no
    // arguments at all; in "render … -o" the option stands last and has no value to take.
    const std::vector<Case> cases = {
        {{}, "Kein Befehl angegeben\nMehr dazu: lumeva-cli --help\n"},
        {{"paint", layout}, "Unbekannter Befehl: paint\nMehr dazu: lumeva-cli --help\n"},
        {{"help", "paint"}, "Unbekannter Befehl: paint\nMehr dazu: lumeva-cli --help\n"},
        {{"render", layout}, "Die Ausgabe fehlt (-o DATEI, oder -o - für die Standardausgabe)\n"
                             "Mehr dazu: lumeva-cli render --help\n"},
        {{"boxes", layout, "--colour", "red"}, "Unbekannte Option: --colour\nMehr dazu: lumeva-cli boxes --help\n"},
        {{"render", layout, "-o"}, "Die Option -o braucht einen Wert\nMehr dazu: lumeva-cli render --help\n"},
        {{"check"}, "Genau eine Layout-Datei erwartet\nMehr dazu: lumeva-cli check --help\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}
