// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts with an object that cannot be drawn: every command names it and fails,
// and --force draws or sends the rest.
#include "cli_run.h"
#include "test_pictures.h"

#include "model/base64.h"
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace lumeva;
namespace fs = std::filesystem;

namespace {

using test::CliRun;

using ObjectProblems = test::NoServiceFolder;

// Each command is run on layouts that differ in one damaged object, and its stderr is compared to
// the letter. Without --force the object is named and the run fails; with it the object is still
// named, but the output must equal that of a layout that never had it. The layouts come from one
// builder that puts the object in a fixed place, so its number in the messages and its index are
// known beforehand. This text is what send and series end with when they get past the layout, as
// the fixture has no reader service.
const std::string NO_SERVICE = "Der PC/SC-Dienst läuft nicht (pcscd)\n";

std::string _base64(const std::vector<std::uint8_t>& bytes)
{
    return base64_encode(bytes);
}

// A rectangle, a picture that draws, the object under test, a text: the object
// is the second picture of the layout, or its first QR code.
std::string _layout(const std::string& object)
{
    std::string objects = R"({"type": "rect", "x": 150, "y": 10, "width": 60, "height": 40, "fill": "black"},
      {"type": "image", "x": 0, "y": 0, "image_base64": ")" + _base64(test::tiny_gif()) + R"("},
)";
    // An empty object leaves the entry out completely. That gives the reference layout for
    // --force, with the other three objects unchanged. Otherwise the entry gets index 2, after the
    // rectangle and the good picture.
    if (!object.empty()) objects += "      " + object + ",\n";
    objects += R"(      {"type": "text", "x": 20, "y": 80, "text": "Preis"})";
    return R"({"format": "lumeva-layout", "objects": [)" + objects + "]}";
}

// One way for an object to fail. what labels the case in a test failure, and entry is the complete
// JSON object placed into the layout.
struct Broken {
    std::string what;
    std::string entry;
    std::string message;  // the line that names the object
};

// Collects the shared damaged pictures and adds failures that lie outside the picture bytes: in
// the Base64 text and in the content of a QR code.
std::vector<Broken> _broken_objects()
{
    std::vector<Broken> broken;
    for (const auto& d : test::damaged_pictures()) {
        // The number in the message counts pictures only, not objects. The good GIF is picture 1,
        // so the damaged one is 2 although its index is also 2 by chance of the layout.
        broken.push_back({d.what, R"({"type": "image", "x": 60, "y": 0, "image_base64": ")" + _base64(*d.bytes) + "\"}",
                          std::string("Bild 2 kann nicht gelesen werden: ") + d.reason});
    }
    // A picture's text mangled on its way (letters beyond ASCII in it), and one
    // that stops short of a whole group.
    std::string mangled = _base64(test::tiny_gif());
    // The letters go in the middle, so valid Base64 stands on both sides. A decoder that skipped
    // unknown letters would restore the picture and hide the damage.
    mangled.insert(20, "äö€");
    std::string short_text = _base64(test::tiny_gif());
    // Padded Base64 has a length divisible by four. Taking off five characters leaves a remainder
    // of three: 40 would become 35, eight groups and an incomplete one.
    short_text.resize(short_text.size() - 5);
    broken.push_back({"Base64 with letters beyond ASCII",
                      R"({"type": "image", "x": 60, "y": 0, "image_base64": ")" + mangled + "\"}",
                      "Bild 2 kann nicht gelesen werden: die Base64-Daten sind ungültig"});
    broken.push_back({"Base64 cut short",
                      R"({"type": "image", "x": 60, "y": 0, "image_base64": ")" + short_text + "\"}",
                      "Bild 2 kann nicht gelesen werden: die Base64-Daten sind ungültig"});
    // 3000 bytes are more than the 2331 that version 40 holds at level M. The number is 1 because
    // QR codes are counted apart from pictures.
    broken.push_back({"QR content over capacity",
                      R"({"type": "qr", "x": 60, "y": 0, "width": 80, "height": 80, "content": ")" +
                          std::string(3000, 'a') + "\"}",
                      "QR-Code 1 kann nicht gezeichnet werden: Der QR-Code-Inhalt ist zu lang: 3000 Byte passen in "
                      "keine QR-Code-Version (höchstens Version 40, Fehlerkorrektur M)."});
    return broken;
}

}  // namespace

TEST_F(ObjectProblems, EveryCommandNamesTheObjectAndFails)
{
    // One data row is enough: series puts the row's number before the message, here "Zeile 1".
    const std::string data = write("rows.csv", "Nr\n1\n");
    for (const Broken& b : _broken_objects()) {
        SCOPED_TRACE(b.what);
        const std::string layout = write("broken.lumeva", _layout(b.entry));
        struct Case {
            std::vector<std::string> args;
            std::string err;  // stderr exactly
        };
        // The object's line is the same throughout; the words around it depend on the command.
        // boxes and check write no picture and so give no hint about --force. For send and series
        // the missing reader service is not mentioned, which shows that the layout is checked
        // before the readers.
        const std::vector<Case> cases = {
            {{"render", layout, "-o", path("out.png")},
             "Export Fehler: " + b.message + "\nNichts geschrieben; --force zeichnet ohne diese Objekte.\n"},
            {{"bitmap", layout, "-o", path("out.bin")},
             "Senden fehlgeschlagen: " + b.message + "\nNichts geschrieben; --force zeichnet ohne diese Objekte.\n"},
            {{"send", layout}, b.message + "\nNicht gesendet; --force sendet ohne diese Objekte.\n"},
            {{"series", layout, data},
             "Zeile 1: " + b.message + "\nNichts geschrieben; --force schreibt ohne diese Objekte.\n"},
            {{"boxes", layout}, b.message + "\n"},
            {{"check", layout}, b.message + "\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args[0]);
            const CliRun r = cli(c.args);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, c.err);
        }
        // Both paths stay the same for the whole loop, so a file left by one command would be seen
        // here.
        EXPECT_FALSE(fs::exists(path("out.png")));
        EXPECT_FALSE(fs::exists(path("out.bin")));
        // The other objects are still reported: the rectangle's box, the picture's.
        const CliRun boxes = cli({"boxes", layout});
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // output begins. The text's box comes later and is left open, as its size depends on the
        // font.
        EXPECT_EQ(boxes.out.rfind("{\"index\": 0, \"type\": \"rect\", \"box\": [150, 10, 210, 50]}\n"
                                  "{\"index\": 1, \"type\": \"image\", \"box\": [0, 0, 100, 50]}\n",
                                  0),
                  0u)
            << boxes.out;
        EXPECT_EQ(boxes.out.find("\"index\": 2"), std::string::npos);
    }
}

TEST_F(ObjectProblems, ForceDrawsAndSendsTheLayoutWithoutTheObject)
{
    // The reference outputs are made once, without --force, from the layout that lacks the object.
    const std::string whole = write("whole.lumeva", _layout(""));
    ASSERT_EQ(cli({"render", whole, "-o", path("whole.png")}).code, 0);
    ASSERT_EQ(cli({"bitmap", whole, "-o", path("whole.bin")}).code, 0);
    const std::string want_png = read_file_text(path("whole.png"), 1 << 20);
    const std::string want_bits = read_file_text(path("whole.bin"), 1 << 20);
    const std::string data = write("rows.csv", "Nr\n1\n");

    for (const Broken& b : _broken_objects()) {
        SCOPED_TRACE(b.what);
        const std::string layout = write("broken.lumeva", _layout(b.entry));
        const CliRun render = cli({"render", layout, "-o", path("out.png"), "--force"});
        EXPECT_EQ(render.code, 0);
        // The exit code is 0, but the object is still named, so a user learns what is absent from
        // the picture.
        EXPECT_EQ(render.err, b.message + "\n");
        // Compared byte for byte, which needs the same pixels to encode to the same PNG each time.
        EXPECT_EQ(read_file_text(path("out.png"), 1 << 20), want_png);

        const CliRun bitmap = cli({"bitmap", layout, "-o", "-", "--force"});
        EXPECT_EQ(bitmap.code, 0);
        // The bits go to stdout and must arrive without the message mixed in.
        EXPECT_EQ(bitmap.out, want_bits);

        // Forced, the send and the series go on to the readers (none here).
        const CliRun send = cli({"send", layout, "--force"});
        EXPECT_EQ(send.code, 1);
        // The order matters: the object is named first, then the run fails at the readers. The
        // exit code 1 comes from the missing service and no longer from the object.
        EXPECT_EQ(send.err, b.message + "\n" + NO_SERVICE);
        const CliRun series = cli({"series", layout, data, "--force"});
        EXPECT_EQ(series.code, 1);
        EXPECT_EQ(series.err, "Zeile 1: " + b.message + "\n" + NO_SERVICE);
    }
}

TEST_F(ObjectProblems, NormalizeKeepsTheObjectAsItWasRead)
{
    // Saving never loses what could not be drawn: the damaged picture's bytes
    // and the undecodable text stay, for the user to mend.
    for (const Broken& b : _broken_objects()) {
        SCOPED_TRACE(b.what);
        const std::string layout = write("broken.lumeva", _layout(b.entry));
        const CliRun first = cli({"normalize", layout, "-o", path("a.lumeva")});
        // An object that cannot be drawn is no error here, since nothing is drawn.
        ASSERT_EQ(first.code, 0) << first.err;
        const CliRun again = cli({"normalize", path("a.lumeva"), "-o", path("b.lumeva")});
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(read_file_text(path("a.lumeva"), 1 << 20), read_file_text(path("b.lumeva"), 1 << 20));
        // Rendering the saved file must fail with the same message. If saving had dropped or
        // repaired the object, the two files above could still be equal, but this message would be
        // gone.
        EXPECT_EQ(cli({"render", path("a.lumeva"), "-o", "-"}).err,
                  "Export Fehler: " + b.message + "\nNichts geschrieben; --force zeichnet ohne diese Objekte.\n");
    }
}
