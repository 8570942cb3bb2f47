// SPDX-License-Identifier: GPL-3.0-or-later
// Sends through the real PC/SC stack: pcscd with the virtual reader driver and
// the virtual tag, all started and stopped by these tests.
#include "model/layout_file.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "tag/pcsc_client.h"
#include "tag/picksmart.h"
#include "tag/pcsc_error.h"
#include "tag/reader_selection.h"
#include "tests/tag/pcsc_stack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numeric>
#include <regex>
#include <sstream>

namespace lumeva {
namespace {

namespace fs = std::filesystem;
using test::VIRTUAL_READER_0;
using test::VIRTUAL_READER_1;

// The last rectangle reaches past the 296 x 128 display on two sides (280 + 40 = 320, 110 + 40 =
// 150), so the sent picture also covers clipping. The one rotated by 33 degrees brings edges that
// do not follow the pixel grid.
const char* const _LAYOUT = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {"width": 296, "height": 128},
  "objects": [
    {"type": "rect", "x": 6, "y": 8, "width": 130, "height": 70, "rotation": 0,
     "fill": "black", "stroke": "transparent", "stroke_width": 2},
    {"type": "rect", "x": 30, "y": 20, "width": 40, "height": 30, "rotation": 0,
     "fill": "white", "stroke": "black", "stroke_width": 3},
    {"type": "rect", "x": 160, "y": 24, "width": 100, "height": 70, "rotation": 33,
     "fill": "transparent", "stroke": "black", "stroke_width": 5},
    {"type": "rect", "x": 280, "y": 110, "width": 40, "height": 40, "rotation": 0,
     "fill": "black", "stroke": "transparent", "stroke_width": 1}
  ]
})";

// A second picture, unlike the first in every frame (a black band crosses all rows).
const char* const _LAYOUT_B = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {"width": 296, "height": 128},
  "objects": [
    {"type": "rect", "x": 140, "y": 0, "width": 16, "height": 128, "rotation": 0,
     "fill": "black", "stroke": "transparent", "stroke_width": 1},
    {"type": "rect", "x": 20, "y": 40, "width": 60, "height": 60, "rotation": 45,
     "fill": "black", "stroke": "transparent", "stroke_width": 1}
  ]
})";

// Compared as text with _hex(), so spacing and upper case must match its output. The length byte
// 0x43 = 67 counts the three bytes A6 F0 FF and a payload filled up with zeros to 64, which makes
// the whole APDU 5 + 67 = 72 bytes long.
const char* const _HEADER_APDU_HEX =
    "FF 00 00 00 43 A6 F0 FF 70 69 63 6B 73 6D 61 72 74 26 4D 3D 31 26 48 3D 31 32 38 26 57 3D 32 39 36 26 53 3D "
    "31 26 43 3D 31 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// Seconds on the steady clock, so a change of the system time during a send cannot distort a
// measured duration. The value has meaning only as a difference between two calls.
double _now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The frame APDUs of the virtual tag's log; the GET DATA before each transfer
// (FF CA 00 00 00, the tag's UID) is left out.
std::vector<std::vector<std::uint8_t>> _read_apdu_log(const fs::path& path)
{
    std::vector<std::vector<std::uint8_t>> apdus;
    // A log that does not exist yields an empty result, because the first getline() already fails.
    // A test that expects a count above zero therefore also notices a tag that never wrote its
    // log.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The comparison takes the whole line, so a frame that merely contains these bytes is
        // kept. With the UID request gone, one complete send counts as 75 entries: the header and
        // 74 image frames.
        if (line == "FF CA 00 00 00") continue;
        std::istringstream bytes(line);
        std::vector<std::uint8_t> apdu;
        std::string b;
        while (bytes >> b) apdu.push_back(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
        apdus.push_back(apdu);
    }
    return apdus;
}

// Takes a vector, so a caller can pass a braced pair of iterators to print part of an APDU, such
// as its first eight bytes.
std::string _hex(const std::vector<std::uint8_t>& bytes)
{
    return hex_bytes(bytes);
}

// Gives each test a layout file, the picture composed from it and the bitmap to send, but starts
// neither the service nor the tag. Tests do that themselves, because some need the service absent,
// without readers or restarted. pcscd_ has to run before start_tag(), which waits for the service
// to report the card.
class TagStack : public test::StackTest {
protected:
    TagStack() : StackTest("tag") {}

    void SetUp() override
    {
        StackTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so it has
        // to be checked here before dir_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        layout_ = dir_ / "layout.lumeva";
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the next line reads it. The expected picture comes from the same file that the command
        // line tests hand to the program.
        std::ofstream(layout_) << _LAYOUT;
        composed_ = compose_scene(store_from_document(read_layout_file(layout_)));
        bitmap_ = image_to_dmn_bytes(composed_);
    }

    void TearDown() override
    {
        // The tag goes first, while the directory with its log and the service it talks to have
        // not yet been torn down by the base class.
        tag_.reset();
        StackTest::TearDown();
    }

    // Starts the virtual tag on reader 0 and waits until the service sees its card.
    void start_tag(std::vector<std::string> extra = {})
    {
        std::vector<std::string> argv = {LUMEVA_VIRTUAL_TAG_EXE, "--png", png().string(), "--log", apdu_log().string(),
                                         "--port", std::to_string(test::virtual_reader_port())};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // The new process is constructed before the assignment releases the old one. A test that
        // starts several tags must therefore end the previous tag and wait until its card is gone,
        // or two would compete for the same reader port.
        tag_ = std::make_unique<test::ChildProcess>(argv, dir_ / "tag.out");
        ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, true)) << test::read_text(dir_ / "tag.out");
    }

    fs::path png() const { return dir_ / "tag.png"; }
    fs::path apdu_log() const { return dir_ / "apdus.log"; }

    // A client whose pauses are recorded and skipped.
    std::unique_ptr<PcscClient> fast_client()
    {
        // The callback holds this fixture, so the client must not outlive the test. The null
        // second argument sits where the unit tests pass a fake API; here calls go to the real
        // service.
        return std::make_unique<PcscClient>(nullptr, nullptr, [this](double s) { pauses_.push_back(s); });
    }

    // The picture the tag must show: the composed picture, thresholded.
    void expect_tag_shows_composed_picture() { expect_tag_shows(composed_); }

    void expect_tag_shows(const RgbImage& composed) { EXPECT_EQ(test::tag_picture_mismatches(png(), composed), 0); }

    fs::path layout_;
    std::unique_ptr<test::ChildProcess> tag_;
    RgbImage composed_;
    // One bit per pixel: 296 x 128 / 8 = 4736 bytes, which is 74 frames of 64 bytes.
    std::vector<std::uint8_t> bitmap_;
    // Requested pauses in seconds, in call order. Nothing clears the list, so it grows over all
    // sends a test makes with fast_client().
    std::vector<double> pauses_;
};

TEST_F(TagStack, SendWritesTheComposedPictureToTheTag)
{
    pcscd_->start();
    start_tag();
    std::vector<std::string> messages;
    std::vector<double> pauses;
    const Sleeper real = real_sleeper();
    // This client records its pauses and also sleeps them, unlike fast_client(), because the test
    // measures the elapsed time too.
    PcscClient client([&](const std::string& m) { messages.push_back(m); }, nullptr, [&](double s) {
        pauses.push_back(s);
        real(s);
    });
    ReaderSelection selection;
    EXPECT_TRUE(selection.refresh(client));
    EXPECT_EQ(selection.available_readers, (std::vector<std::string>{VIRTUAL_READER_0, VIRTUAL_READER_1}));
    EXPECT_EQ(selection.text, VIRTUAL_READER_0);

    const double start = _now();
    send_to_tag(client, selection, bitmap_);
    const double seconds = _now() - start;
    client.disconnect();
    EXPECT_FALSE(client.connected());

    EXPECT_EQ(messages, (std::vector<std::string>{"Verbunden", "ATR: 3B 80 80 01 01"}));
    // 0.35 before connecting, 0.25 before the transfer, 3.05 in the transfer.
    EXPECT_NEAR(std::accumulate(pauses.begin(), pauses.end(), 0.0), 3.65, 1e-9);
    // Only a lower bound, since the exchanges add their own time. Of the 3.05 seconds in the
    // transfer, 0.2 follow the header and 73 x 0.025 = 1.825 lie between the image frames, which
    // leaves 1.025 after the last one.
    EXPECT_GE(seconds, 3.65);

    // The UID is asked for once, before the header.
    std::ifstream log(apdu_log());
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, "FF CA 00 00 00");
    const auto apdus = _read_apdu_log(apdu_log());
    ASSERT_EQ(apdus.size(), 75u);
    EXPECT_EQ(_hex(apdus[0]), _HEADER_APDU_HEX);
    for (std::size_t k = 0; k < 75; ++k) {
        // Must be an ASSERT: the iterator arithmetic below needs at least eight bytes. 72 is the
        // 5-byte APDU head, the 3-byte frame mark and 64 payload bytes, for the header frame as
        // well.
        ASSERT_EQ(apdus[k].size(), 72u) << "APDU " << k;
        EXPECT_EQ(_hex({apdus[k].begin(), apdus[k].begin() + 8}), "FF 00 00 00 43 A6 F0 FF") << "APDU " << k;
    }
    std::vector<std::uint8_t> carried;
    // Starts at 1 to leave out the header and drops the eight fixed bytes of each frame. What
    // remains is 74 x 64 = 4736 bytes and must equal the bitmap in order and content.
    for (std::size_t k = 1; k < 75; ++k) carried.insert(carried.end(), apdus[k].begin() + 8, apdus[k].end());
    EXPECT_EQ(carried, bitmap_);
    expect_tag_shows_composed_picture();
}

TEST_F(TagStack, ErrorStatusAnswersDoNotStopTheTransfer)
{
    pcscd_->start();
    start_tag({"--status", "6A82"});
    auto client = fast_client();
    client->connect(VIRTUAL_READER_0);
    // This single byte is logged as an APDU of its own, which is why the count below is 76 = 1 +
    // 75. It first proves that the tag really answers 6A 82, so that the transfer going through
    // afterwards means something.
    const TransmitResult r = client->te({0x00});
    EXPECT_EQ(r.sw1, 0x6A);
    EXPECT_EQ(r.sw2, 0x82);
    // Called directly, the transfer ignores the status words. The command line send judges them
    // and stops at the first refusal, as CommandLineSendFailsOnARefusingOrVanishingTag shows.
    EXPECT_NO_THROW(client->send_picksmart_image(bitmap_));
    client->disconnect();
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 76u);
    expect_tag_shows_composed_picture();
}

TEST_F(TagStack, NoReaderIsReportedWithoutAnyPause)
{
    // The service runs but offers no reader. list_readers() is empty here just as it is without a
    // service, so the error text is what tells the two cases apart.
    pcscd_->start(false);
    auto client = fast_client();
    EXPECT_TRUE(client->list_readers().empty());
    ReaderSelection selection;
    try {
        send_to_tag(*client, selection, bitmap_);
        ADD_FAILURE() << "sent";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Kein Reader gefunden");
    }
    client->disconnect();
    EXPECT_FALSE(client->connected());
    // The missing reader is noticed before the first connection attempt, which would have begun
    // with a pause of 0.35.
    EXPECT_TRUE(pauses_.empty());
}

TEST_F(TagStack, ReaderWithoutCardFailsAfterThreeAttempts)
{
    pcscd_->start();
    auto client = fast_client();
    ReaderSelection selection;
    selection.refresh(*client);
    std::string failure;
    try {
        send_to_tag(*client, selection, bitmap_);
    } catch (const LumevaError& e) {
        failure = e.what();
    }
    client->disconnect();
    // "Nicht verbunden: " and the service's text with its code.
    EXPECT_TRUE(std::regex_match(failure, std::regex(R"(Nicht verbunden: [A-Z][^(]+ \([A-Z][^()]+, 0x80100[0-9A-F]{3}\))")))
        << failure;
    // Each of the three attempts waits 0.35 before connecting and 0.5 after failing, the last one
    // included: 3 x 0.85 = 2.55 seconds. The command line test relies on the same sum.
    EXPECT_EQ(pauses_, (std::vector<double>{0.35, 0.5, 0.35, 0.5, 0.35, 0.5}));
    EXPECT_FALSE(client->connected());

    // A name the service does not list fails with a fixed text that carries no service code,
    // unlike the empty reader above.
    selection.text = "Virtual PCD 00 07";
    try {
        send_to_tag(*client, selection, bitmap_);
        ADD_FAILURE() << "sent";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Nicht verbunden: Reader nicht gefunden");
    }
    EXPECT_FALSE(client->connected());
}

TEST_F(TagStack, CardVanishingAtAnImageFrameEndsTheTransferThere)
{
    pcscd_->start();
    // The first, a middle and the last of the 74 image frames.
    for (std::size_t k : {0u, 40u, 73u}) {
        SCOPED_TRACE(testing::Message() << "vanishes at image frame " << k);
        start_tag({"--vanish-at", std::to_string(k), "--once"});
        // Real pauses: the tag leaves while the client waits after frame k - 1.
        std::vector<double> pauses;
        const Sleeper real = real_sleeper();
        auto client = std::make_unique<PcscClient>(nullptr, nullptr, [&](double s) {
            pauses.push_back(s);
            real(s);
        });
        ReaderSelection selection;
        std::string failure;
        try {
            send_to_tag(*client, selection, bitmap_);
        } catch (const LumevaError& e) {
            failure = e.what();
        }
        client->disconnect();
        EXPECT_FALSE(client->connected());
        // Said in words: the header and frames 0 … k - 1 were answered.
        EXPECT_EQ(failure, "Tag zu früh abgenommen: " + std::to_string(k + 1) + " von 75 Rahmen übertragen");
        // The header and image frames 0 … k - 1 reached the tag; frame k failed, and
        // neither a later frame nor the final pause followed.
        EXPECT_EQ(_read_apdu_log(apdu_log()).size(), k + 1);
        // 0.35 before connecting, 0.25 before the transfer and 0.2 after the header, then 0.025
        // after each answered image frame. For k = 40 that makes 43 pauses.
        std::vector<double> expected = {0.35, 0.25, 0.2};
        for (std::size_t i = 0; i < k; ++i) expected.push_back(0.025);
        EXPECT_EQ(pauses, expected);
        EXPECT_EQ(tag_->wait(5.0), std::optional<int>(0));
        EXPECT_FALSE(fs::exists(png()));
        // The reader has to be empty before the next pass, otherwise start_tag() would take the
        // old card for the new tag's.
        ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));
    }
}

TEST_F(TagStack, ServiceNotRunningAtStartThenStarted)
{
    // Created before the service exists and kept for the whole test, so the later send shows that
    // a failed first contact does not spoil the client.
    auto client = fast_client();
    EXPECT_TRUE(client->list_readers().empty());
    ReaderSelection selection;
    EXPECT_FALSE(selection.refresh(*client));
    try {
        selection.auto_connect(*client);
        ADD_FAILURE() << "connected";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Der PC/SC-Dienst läuft nicht (pcscd)");
    }

    // The same client finds the service once it runs.
    pcscd_->start();
    start_tag();
    EXPECT_TRUE(selection.refresh(*client));
    EXPECT_EQ(selection.text, VIRTUAL_READER_0);
    send_to_tag(*client, selection, bitmap_);
    client->disconnect();
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 75u);
    expect_tag_shows_composed_picture();
}

TEST_F(TagStack, ServiceRestartedBetweenTwoSends)
{
    pcscd_->start();
    start_tag();
    auto client = fast_client();
    ReaderSelection selection;
    // The selection starts out empty and was never refreshed here; the send itself fills it.
    send_to_tag(*client, selection, bitmap_);
    client->disconnect();

    pcscd_->stop();
    pcscd_->start();
    // The tag process lives on through the restart and has to reach the new service's reader
    // before the second send.
    ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, true)) << test::read_text(dir_ / "tag.out");
    // Without this, the picture left by the first send would satisfy the final check even if the
    // second wrote none.
    fs::remove(png());
    // The stored list is still filled, so only the connect meets the stale context.
    send_to_tag(*client, selection, bitmap_);
    client->disconnect();
    // Two sends of 75 frames in one log, since the same tag process served both.
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 150u);
    expect_tag_shows_composed_picture();
}

TEST_F(TagStack, CommandLineReadersAndSend)
{
    const std::string cli = LUMEVA_CLI_EXE;
    // Without the service (an empty /run/pcscd of this test's own): no list, and
    // the send says why.
    auto r = test::run_command({cli, "readers"}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");
    r = test::run_command({cli, "send", layout_.string()}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");
    r = test::run_command({cli, "send", layout_.string(), "--reader", VIRTUAL_READER_0}, dir_);
    EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");
    const fs::path table = dir_ / "rows.csv";
    // One heading row and one record, enough for a series to have something to send. The error
    // shows that the series gets as far as looking for the service.
    std::ofstream(table) << "Name\nA\n";
    r = test::run_command({cli, "series", layout_.string(), table.string()}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Der PC/SC-Dienst läuft nicht (pcscd)\n");

    // A service without readers: an empty list is its answer.
    pcscd_->start(false);
    r = test::run_command({cli, "readers"}, dir_);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Kein Reader gefunden\n");
    r = test::run_command({cli, "send", layout_.string()}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Kein Reader gefunden\n");
    r = test::run_command({cli, "series", layout_.string(), table.string()}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Kein Reader gefunden\n");
    // The service without readers has to end before one with readers is started.
    pcscd_->stop();

    pcscd_->start();
    start_tag();
    r = test::run_command({cli, "readers"}, dir_);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, VIRTUAL_READER_0 + "\n" + VIRTUAL_READER_1 + "\n");

    r = test::run_command({cli, "send", layout_.string()}, dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GE(r.seconds, 3.65);
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 75u);
    expect_tag_shows_composed_picture();

    r = test::run_command({cli, "send", layout_.string(), "--reader", VIRTUAL_READER_1}, dir_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(std::regex_match(r.err, std::regex(R"(Nicht verbunden: [A-Z][^(]+ \([A-Z][^()]+, 0x80100[0-9A-F]{3}\)\n)")))
        << r.err;
    // Three failed attempts at 0.35 + 0.5 seconds each. The unchanged count below shows that
    // nothing of this send reached the tag in the other reader.
    EXPECT_GE(r.seconds, 2.55);
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 75u);
}

// The command line judges the tag's answers as a series does: the first answer
// other than 90 00 ends the transfer, and a tag taken off is said in words.
TEST_F(TagStack, CommandLineSendFailsOnARefusingOrVanishingTag)
{
    pcscd_->start();
    const std::string cli = LUMEVA_CLI_EXE;
    // Messages count frames from 1 with the header as frame 1, while --vanish-at counts image
    // frames from 0. Vanishing at 10 thus leaves the header and image frames 0 to 9 answered, 11
    // in all; a refusal from frame 3 on hits the second image frame, which is still logged.
    const struct {
        std::vector<std::string> tag;
        std::string error;
        std::size_t apdus;
    } cases[] = {
        {{"--status", "6A82"}, "Der Tag antwortet 6A 82 auf Rahmen 1 von 75\n", 1},
        {{"--status", "6A82", "--status-from", "3"}, "Der Tag antwortet 6A 82 auf Rahmen 3 von 75\n", 3},
        {{"--vanish-at", "10", "--once"}, "Tag zu früh abgenommen: 11 von 75 Rahmen übertragen\n", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Makes the count start at zero for each case. In the first pass there is no file yet,
        // which fs::remove() reports by returning false, not by throwing.
        fs::remove(apdu_log());
        start_tag(c.tag);
        const auto r = test::run_command({cli, "send", layout_.string()}, dir_);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(_read_apdu_log(apdu_log()).size(), c.apdus);
        // The two refusing tags keep running after the failed send, so they are stopped here; the
        // wait that follows keeps the next start_tag() from seeing the old card.
        tag_.reset();
        ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));
    }
}

// Numbers in messages follow the language of the messages, not the locale's
// conventions alone: the English send reports "3.7 s".
TEST_F(TagStack, EnglishMessagesWriteNumbersWithAPoint)
{
    pcscd_->start();
    start_tag();
    // Set through env, the variables reach this one child process. LC_ALL outranks LANG and
    // LC_MESSAGES. The closing line is part of the progress display, so the run needs the terminal
    // that the last argument asks for; a send without it leaves the error output empty.
    const auto r = test::run_command({"/usr/bin/env", "LANGUAGE=", "LANG=", "LC_MESSAGES=", "LC_ALL=C.UTF-8",
                                      LUMEVA_CLI_EXE, "send", layout_.string()},
                                     dir_, true);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("\rSent to " + VIRTUAL_READER_0 + R"( \(\d+\.\d s\))")))
        << r.err;
}

TEST_F(TagStack, CommandLineSendShowsItsProgressOnATerminal)
{
    pcscd_->start();
    start_tag();
    const std::string cli = LUMEVA_CLI_EXE;
    // The line is rewritten in place: each state after a carriage return.
    auto states = [](const std::string& err) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while ((at = err.find('\r', at)) != std::string::npos) {
            const std::size_t end = err.find_first_of("\r\n", at + 1);
            out.push_back(err.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            // Steps past the carriage return just handled; without it find() would return the same
            // place forever.
            at = at + 1;
        }
        return out;
    };

    auto r = test::run_command({cli, "send", layout_.string()}, dir_, true);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto shown = states(r.err);
    // One state for connecting, 75 for the counts 0 to 74, and the closing line. The \033[K at the
    // end of each erases what a longer earlier state left on the line.
    ASSERT_EQ(shown.size(), 1u + 75u + 1u) << r.err;
    EXPECT_EQ(shown[0], "[····················] Verbinde…\033[K");
    EXPECT_EQ(shown[1], "[····················] Übertrage 0 von 74\033[K");
    EXPECT_EQ(shown[75], "[####################] Übertrage 74 von 74\033[K");
    EXPECT_TRUE(std::regex_match(shown[76], std::regex("Gesendet an " + VIRTUAL_READER_0 + R"( \(\d+,\d s\))" + "\033\\[K")))
        << shown[76];
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 75u);

    r = test::run_command({cli, "send", layout_.string(), "--quiet"}, dir_, true);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(_read_apdu_log(apdu_log()).size(), 150u);

    // A failure clears the line before its message.
    r = test::run_command({cli, "send", layout_.string(), "--reader", VIRTUAL_READER_1}, dir_, true);
    EXPECT_EQ(r.exit_code, 1);
    shown = states(r.err);
    // Three connection attempts and then the message, which puts \033[K in front of its text
    // because it replaces the progress line.
    ASSERT_EQ(shown.size(), 4u) << r.err;
    EXPECT_EQ(shown[2], "[····················] Verbinde… (Versuch 3 von 3)\033[K");
    EXPECT_TRUE(std::regex_match(shown[3], std::regex("\033\\[KNicht verbunden: .+"))) << shown[3];
}

TEST_F(TagStack, TwoSendersAtOnceTakeTheTagOneAfterTheOther)
{
    pcscd_->start();
    start_tag();
    const fs::path layout_b = dir_ / "b.lumeva";
    std::ofstream(layout_b) << _LAYOUT_B;
    const RgbImage composed_b = compose_scene(store_from_document(read_layout_file(layout_b)));
    const std::vector<std::uint8_t> bitmap_b = image_to_dmn_bytes(composed_b);
    // With equal bitmaps the checks below could not tell which sender came first.
    ASSERT_NE(bitmap_b, bitmap_);

    const std::string cli = LUMEVA_CLI_EXE;
    // Both processes are started before either is awaited. A send takes at least 3.65 seconds, so
    // the two overlap, and the later one has to wait for the tag; the limit of 60 seconds leaves
    // room for that.
    test::ChildProcess a({cli, "send", layout_.string()}, dir_ / "a.out");
    test::ChildProcess b({cli, "send", layout_b.string()}, dir_ / "b.out");
    EXPECT_EQ(a.wait(60), std::optional<int>(0)) << test::read_text(dir_ / "a.out");
    EXPECT_EQ(b.wait(60), std::optional<int>(0)) << test::read_text(dir_ / "b.out");
    EXPECT_EQ(test::read_text(dir_ / "a.out"), "");
    EXPECT_EQ(test::read_text(dir_ / "b.out"), "");

    // Header and 74 frames of one picture, then header and 74 frames of the other.
    const auto apdus = _read_apdu_log(apdu_log());
    ASSERT_EQ(apdus.size(), 150u);
    std::vector<std::uint8_t> first, second;
    for (std::size_t k = 0; k < 150; ++k) {
        ASSERT_EQ(apdus[k].size(), 72u) << "APDU " << k;
        // Interleaved sends would put a header at another position or mix the two pictures' bytes,
        // and either breaks a comparison here or below.
        if (k == 0 || k == 75) {
            EXPECT_EQ(_hex(apdus[k]), _HEADER_APDU_HEX) << "APDU " << k;
        } else {
            auto& carried = k < 75 ? first : second;
            carried.insert(carried.end(), apdus[k].begin() + 8, apdus[k].end());
        }
    }
    // Either sender may win. If the first picture matches neither bitmap, a_first is false and the
    // comparison with bitmap_b fails, so a mixture cannot pass as the other order.
    const bool a_first = first == bitmap_;
    EXPECT_EQ(first, a_first ? bitmap_ : bitmap_b);
    EXPECT_EQ(second, a_first ? bitmap_b : bitmap_);
    // The tag keeps the picture of whichever sender came second.
    expect_tag_shows(a_first ? composed_b : composed_);
}

}  // namespace
}  // namespace lumeva
