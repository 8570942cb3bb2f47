// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace lumeva;

namespace {

using test::CliRun;

using CliCheck = test::NoServiceFolder;

// Runs the tool on small layouts and pins down how it judges their barcodes and QR codes, and
// which commands a bad code stops. The check command prints one JSON line per code on stdout and a
// message for people on stderr; send, render, bitmap and series are then run on bad layouts to see
// that they refuse, and some again with --force. Exit code 1 stands for a finding or a failed run,
// 2 for a wrong command line. The fixture points the tool at a socket without a service, so the
// "PC/SC-Dienst" message is the sign that a send got past the check.
const char* NARROW = R"({"format": "lumeva-layout", "objects": [
  {"type": "rect", "x": 0, "y": 0, "width": 20, "height": 20, "fill": "black"},
  {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "123456789012", "barcode_type": "CODE128"},
  {"type": "barcode", "x": 160, "y": 10, "width": 100, "height": 60, "content": "123456789012", "barcode_type": "EAN13"},
  {"type": "qr", "x": 200, "y": 60, "width": 60, "height": 60, "content": "Grüße"}
]})";

const char* READABLE = R"({"format": "lumeva-layout", "objects": [
  {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "123456789012", "barcode_type": "CODE128"},
  {"type": "text", "x": 160, "y": 10, "text": "Preis"}
]})";

TEST_F(CliCheck, CheckPrintsAVerdictPerCodeAndExitsOneWhenOneDoesNotRead)
{
    const CliRun narrow = cli({"check", write("narrow.lumeva", NARROW)});
    EXPECT_EQ(narrow.code, 1);
    // The index is the object's position in the layout, counted from 0; the rect at 0 gets no
    // line. The EAN-13 content has 12 digits in the layout and 13 here, because the check digit is
    // added: 1+3+5+7+9+1 = 26, 3 * (2+4+6+8+0+2) = 66, together 92, so 8 completes the next ten.
    EXPECT_EQ(narrow.out,
              "{\"index\": 1, \"type\": \"barcode\", \"barcode_type\": \"code128\", \"content\": \"123456789012\", "
              "\"readable\": true, \"reason\": \"readable\", \"module_px\": 1}\n"
              "{\"index\": 2, \"type\": \"barcode\", \"barcode_type\": \"ean13\", \"content\": \"1234567890128\", "
              "\"readable\": false, \"reason\": \"too_narrow\", \"module_px\": 0.93}\n"
              "{\"index\": 3, \"type\": \"qr\", \"content\": \"Grüße\", \"readable\": true, \"reason\": \"readable\", "
              "\"module_px\": 2}\n");
    EXPECT_EQ(narrow.err, "Der Barcode „1234567890128“ ist so nicht lesbar (zu schmal).\n");
    // The report is for scripts: the same in English, while the message follows the language.
    test::CliStart english;
    // LC_ALL overrides LC_MESSAGES and LANG, but gettext can prefer LANGUAGE to it, so that one
    // has to go as well. Runs without such changes inherit the test process's locale, which must
    // therefore select German for the texts expected here.
    english.env = {{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", std::nullopt}, {"LC_MESSAGES", std::nullopt},
                   {"LANG", std::nullopt}};
    const CliRun in_english = cli({"check", path("narrow.lumeva")}, english);
    EXPECT_EQ(in_english.out, narrow.out);
    EXPECT_EQ(in_english.err, "The barcode “1234567890128” cannot be read like this (too narrow).\n");

    const CliRun readable = cli({"check", write("readable.lumeva", READABLE)});
    EXPECT_EQ(readable.code, 0) << readable.err;
    EXPECT_EQ(readable.err, "");
    EXPECT_NE(readable.out.find("\"readable\": true"), std::string::npos);

    const CliRun none = cli({"check", write("none.lumeva", R"({"format": "lumeva-layout", "objects": []})")});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");

    const CliRun refused = cli({"check", write("refused.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "barcode", "content": "a_b", "barcode_type": "CODE39"}]})")});
    // A code the encoder refuses is named once, with the encoder's reason, and
    // its line says it is not drawn.
    EXPECT_EQ(refused.code, 1);
    // rfind with position 0 tests for a prefix. The message calls the layout's sole object number
    // 1, whereas the index in the report starts at 0.
    EXPECT_EQ(refused.err.rfind("Barcode 1 kann nicht gezeichnet werden: Der Barcode-Inhalt enthält Zeichen", 0), 0u)
        << refused.err;
    // The first newline is also the last character, so there is exactly one line. With an empty
    // err both sides would be npos, a case the prefix test above rules out.
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    EXPECT_NE(refused.out.find("\"reason\": \"not_drawn\""), std::string::npos) << refused.out;

    // Both are usage errors, hence 2 and not 1: the layout is missing, and check does not take
    // --force.
    EXPECT_EQ(cli({"check"}).code, 2);
    EXPECT_EQ(cli({"check", path("narrow.lumeva"), "--force"}).code, 2);
}

const char* FIELDS = R"({"format": "lumeva-layout", "objects": [
  {"type": "barcode", "x": 4, "y": 60, "width": 160, "height": 60, "content": "{{Nr}}", "barcode_type": "code39"}
]})";

TEST_F(CliCheck, CodesWithFieldsAreReportedAsFieldsAndNotSentUnlessForced)
{
    const std::string fields = write("fields.lumeva", FIELDS);
    const CliRun check = cli({"check", fields});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, "{\"index\": 0, \"type\": \"barcode\", \"barcode_type\": \"code39\", \"content\": \"{{Nr}}\", "
                         "\"readable\": false, \"reason\": \"fields\", \"module_px\": 0}\n");
    // The second line points to the series command. check and send print the same two lines, and
    // send adds its refusal after them.
    const std::string message = "Der Barcode „{{Nr}}“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.\n"
                                "lumeva-cli series LAYOUT DATEN.csv füllt die Felder je Zeile und schreibt die Tags.\n";
    EXPECT_EQ(check.err, message);
    // It draws: the placeholder, no failure.
    EXPECT_EQ(cli({"render", fields, "-o", path("fields.png")}).code, 0);

    const CliRun refused = cli({"send", fields});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, message + "Nicht gesendet; --force sendet trotzdem.\n");
    // Forced, the message about the fields is gone altogether, unlike a wrong check digit, which
    // is still reported under --force.
    EXPECT_EQ(cli({"send", fields, "--force"}).err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");
}

TEST_F(CliCheck, SendRefusesUnreadableCodesBeforeAnyReaderUnlessForced)
{
    const std::string narrow = write("narrow.lumeva", NARROW);
    const CliRun refused = cli({"send", narrow});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "Der Barcode „1234567890128“ ist so nicht lesbar (zu schmal).\n"
              "Nicht gesendet; --force sendet trotzdem.\n");

    // Forced, and with every code readable, the send goes on to the readers.
    for (const auto& args : {std::vector<std::string>{"send", narrow, "--force"},
                             std::vector<std::string>{"send", "--force", narrow, "--reader", "R"},
                             std::vector<std::string>{"send", write("readable.lumeva", READABLE)}}) {
        const CliRun r = cli(args);
        // The exit code is 1 here too, because no service answers; what tells this from a refusal
        // is stderr, which must hold the service message alone.
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(args);
        EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n") << ::testing::PrintToString(args);
    }
}

// The first twelve digits give 4+0+9+9+5+7 = 34 and 3 * (0+6+8+3+3+2) = 66, together 100, so the
// check digit has to be 0 and the final 4 is wrong. All 13 digits are given, so the tool compares
// the last one and does not add its own.
const char* WRONG_DIGIT = R"({"format": "lumeva-layout", "objects": [
  {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "4006989353724", "barcode_type": "ean13"}
]})";

TEST_F(CliCheck, AWrongCheckDigitIsReportedAndNothingIsDrawnOrSentUnlessForced)
{
    const std::string message = "Prüfziffer falsch: 4006989353724, richtig wäre 4006989353720.\n";
    const std::string layout = write("wrong.lumeva", WRONG_DIGIT);
    const CliRun check = cli({"check", layout});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, "{\"index\": 0, \"type\": \"barcode\", \"barcode_type\": \"ean13\", \"content\": "
                         "\"4006989353724\", \"readable\": false, \"reason\": \"wrong_check_digit\", \"module_px\": 0}\n");
    EXPECT_EQ(check.err, message);

    // render and bitmap write nothing; forced, they draw the placeholder and say so.
    for (const char* command : {"render", "bitmap"}) {
        SCOPED_TRACE(command);
        const std::string out = path(std::string(command) + (command == std::string("render") ? ".png" : ".out"));
        const CliRun refused = cli({command, layout, "-o", out});
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, message + "Nicht gezeichnet; --force zeichnet einen Platzhalter statt des Barcodes.\n");
        // This has to come before the forced run, which writes to the same path.
        EXPECT_FALSE(std::filesystem::exists(out));
        const CliRun forced = cli({command, layout, "-o", out, "--force"});
        EXPECT_EQ(forced.code, 0) << forced.err;
        EXPECT_EQ(forced.err, message + "Statt dieser Barcodes steht ein Platzhalter auf dem Bild.\n");
        EXPECT_TRUE(std::filesystem::exists(out));
    }
    // A table row with a wrong digit stops render --data before the first file.
    const std::string table = write("rows.csv", "EAN\n4006989353720\n4006989353724\n");
    // The field is filled from the table's EAN column, so the check digit can be judged only row
    // by row. Row 1 is valid and row 2 is wrong.
    const std::string fielded = write("fielded.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "barcode", "x": 10, "y": 10, "width": 140, "height": 60, "content": "{{EAN}}", "barcode_type": "ean13"}
    ]})");
    const CliRun rows = cli({"render", fielded, "--data", table, "-o", path("row-{row}.png")});
    EXPECT_EQ(rows.code, 1);
    // "Zeile 2" counts data rows without the header, so it is the third line of the file.
    EXPECT_EQ(rows.err.rfind("Zeile 2: " + message, 0), 0u) << rows.err;
    // Row 1 would draw by itself; its missing picture shows that the rows are checked before the
    // first one is written.
    EXPECT_FALSE(std::filesystem::exists(path("row-1.png")));

    // send refuses before any reader is asked; forced it goes on to the PC/SC
    // service (none runs for these tests).
    const CliRun send = cli({"send", layout});
    EXPECT_EQ(send.code, 1);
    EXPECT_EQ(send.err, message + "Nicht gesendet; --force sendet trotzdem.\n");
    EXPECT_EQ(cli({"send", layout, "--force"}).err,
              message + "Statt dieser Barcodes steht ein Platzhalter auf dem Bild.\nDer PC/SC-Dienst läuft nicht (pcscd)\n");
    // series fails the row before any reader is asked.
    const CliRun series = cli({"series", fielded, table});
    EXPECT_EQ(series.code, 1);
    EXPECT_EQ(series.err.rfind("Zeile 2: " + message, 0), 0u) << series.err;
    // A complaint about a missing reader would mean that series had looked for one before checking
    // its rows.
    EXPECT_EQ(series.err.find("Kein Reader"), std::string::npos) << series.err;
}

TEST_F(CliCheck, AnInvertedCodeOnWhiteIsReportedInvisible)
{
    // Inverted on a white background, the code's modules come out white on white, so nothing can
    // be seen although the content itself can be encoded.
    const CliRun check = cli({"check", write("inverted.lumeva", R"({"format": "lumeva-layout", "objects": [
      {"type": "qr", "x": 10, "y": 10, "width": 70, "height": 70, "content": "https://", "invert": true,
       "background": "white"}
    ]})")});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("\"reason\": \"invisible\""), std::string::npos) << check.out;
    EXPECT_EQ(check.err, "Der QR-Code „https://“ ist so nicht lesbar (unsichtbar: weiß auf weiß).\n");
}

}  // namespace
