// SPDX-License-Identifier: GPL-3.0-or-later
// The reader row's logic: refreshing the list and connecting with retries.
#include "model/errors.h"
#include "tag/fake_pcsc.h"
#include "tag/pcsc_error.h"
#include "tag/reader_selection.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumeva {
namespace {

// Checks how a ReaderSelection follows the service's reader list, how connecting retries, and how
// send_to_tag runs and ends a whole send. A selection holds the last list and the chosen name;
// refresh() brings both up to date, auto_connect() works from them, and send_to_tag() connects
// through them before it transfers. The fake records pauses instead of waiting, so the tests can
// compare the exact sequence of waits. Failures are compared as the full German text a user reads,
// which makes the wording part of what is tested.
std::vector<FakePcsc::Reader> _readers(const std::vector<std::string>& names)
{
    std::vector<FakePcsc::Reader> r;
    for (const auto& n : names) r.push_back({n});
    return r;
}

TEST(ReaderSelectionRefresh, KeepsAListedChoiceOtherwiseTakesTheFirst)
{
    struct Case {
        std::vector<std::string> before;
        std::string text;
        std::vector<std::string> now;
        std::string chosen;
        bool changed;
    };
    // The result tells only whether the list differs from the stored one, order included. The last
    // case shows it: text goes from a to A, yet the result is false because the list stayed the
    // same.
    const std::vector<Case> cases = {
        {{}, "", {"A", "B"}, "A", true},               // first listing chooses the first
        {{"A", "B"}, "B", {"A", "B"}, "B", false},     // unchanged list, choice kept
        {{"A", "B"}, "  B\t", {"A", "B"}, "B", false},  // surrounding white space removed
        {{"A", "B"}, "B", {"A", "C"}, "A", true},      // chosen reader unplugged
        {{"A", "B"}, "B", {"C", "B"}, "B", true},      // still listed elsewhere
        {{"A", "B"}, "A", {"B", "A"}, "A", true},      // a change of order counts
        {{"A"}, "A", {}, "", true},                    // last reader unplugged
        {{}, "", {}, "", false},
        {{"A"}, "a", {"A"}, "A", false},               // names are case-sensitive
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "text '" << k.text << "', now " << k.now.size() << " readers");
        FakePcsc fake;
        fake.readers = _readers(k.now);
        PcscClient client(nullptr, fake.make_api(), fake.sleeper());
        ReaderSelection s{k.before, k.text};
        EXPECT_EQ(s.refresh(client), k.changed);
        EXPECT_EQ(s.available_readers, k.now);
        EXPECT_EQ(s.text, k.chosen);
    }
}

struct SelectionOnFake {
    FakePcsc fake;
    std::unique_ptr<PcscClient> client;
    ReaderSelection selection;
    // The selection starts empty, so the first connect has to refresh it. Reader B has no card and
    // serves the tests in which connecting fails.
    SelectionOnFake()
    {
        fake.readers = {{"Reader A"}, {"Reader B", false}};
        client = std::make_unique<PcscClient>(nullptr, fake.make_api(), fake.sleeper());
    }
    // Turns the outcome into text: the message of the error, or an empty string when the
    // connection stands. Errors of other types pass through and fail the test.
    std::string failure()
    {
        try {
            selection.auto_connect(*client);
        } catch (const LumevaError& e) {
            return e.what();
        }
        return "";
    }
};

TEST(ReaderSelectionConnect, NoReaderAfterOneFreshRefreshFailsWithoutPause)
{
    SelectionOnFake s;
    s.fake.readers.clear();
    EXPECT_EQ(s.failure(), "Kein Reader gefunden");
    // The refresh is not repeated when it finds nothing; without a reader there is nothing to
    // retry, so no pause is made either.
    EXPECT_EQ(s.fake.count("list"), 1u);
    EXPECT_TRUE(s.fake.pauses.empty());

    s.fake.stop_service();
    // The stored list is still empty, so this call refreshes again and learns the new reason.
    EXPECT_EQ(s.failure(), "Der PC/SC-Dienst läuft nicht (pcscd)");
    EXPECT_FALSE(s.client->connected());
}

TEST(ReaderSelectionConnect, EmptyStoredListIsRefreshedOnceThenTheFirstIsChosen)
{
    SelectionOnFake s;
    EXPECT_EQ(s.failure(), "");
    EXPECT_EQ(s.selection.text, "Reader A");
    EXPECT_EQ(s.selection.available_readers.size(), 2u);
    EXPECT_TRUE(s.client->connected());
    // Each attempt has its pause of 0.35, and 0.5 is added only after a failed one, so a first
    // success costs 0.35 alone.
    EXPECT_EQ(s.fake.pauses, (std::vector<double>{0.35}));
}

TEST(ReaderSelectionConnect, ThreeAttemptsWithTheirPausesThenTheLastFailure)
{
    SelectionOnFake s;
    s.selection = {{"Reader A", "Reader B"}, " Reader B "};
    EXPECT_EQ(s.failure(), "Nicht verbunden: Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)");
    // The white space around the stored name is removed and the result written back.
    EXPECT_EQ(s.selection.text, "Reader B");
    EXPECT_EQ(s.fake.count("connect Reader B"), 3u);
    // The 0.5 follows the third failure too, although no further attempt comes.
    EXPECT_EQ(s.fake.pauses, (std::vector<double>{0.35, 0.5, 0.35, 0.5, 0.35, 0.5}));
    EXPECT_FALSE(s.client->connected());
    EXPECT_EQ(s.fake.open_cards(), 0u);
}

TEST(ReaderSelectionConnect, ChosenReaderGoneSinceTheLastPoll)
{
    SelectionOnFake s;
    s.selection = {{"Reader A", "Reader C"}, "Reader C"};  // the stored list is not refreshed
    EXPECT_EQ(s.failure(), "Nicht verbunden: Reader nicht gefunden");
    // Each of the three attempts asks the service for its names once. Reader C is missing there,
    // so the attempt fails before any connect call is made.
    EXPECT_EQ(s.fake.count("list"), 3u);
    EXPECT_EQ(s.fake.count("connect Reader C"), 0u);
}

TEST(ReaderSelectionConnect, SecondAttemptSucceedsAndDropsAnOpenConnectionFirst)
{
    SelectionOnFake s;
    s.selection = {{"Reader A"}, "Reader A"};
    s.client->connect("Reader A");
    // One scripted result: the first connect fails with it, the next one finds the card.
    s.fake.connect_results = {pcsc_code::E_NO_SMARTCARD};
    s.fake.journal.clear();
    EXPECT_EQ(s.failure(), "");
    EXPECT_TRUE(s.client->connected());
    EXPECT_EQ(s.fake.open_cards(), 1u);
    // The old connection is closed before anything else, which is why only one card is open at the
    // end.
    EXPECT_EQ(s.fake.journal.front(), "disconnect");
    EXPECT_EQ(s.fake.pauses, (std::vector<double>{0.35, 0.5, 0.35}));
}

TEST(SendToTag, ConnectsPausesAndTransfersWithThePausesOfASend)
{
    SelectionOnFake s;
    send_to_tag(*s.client, s.selection, std::vector<std::uint8_t>(4736, 0xFF));
    EXPECT_EQ(s.fake.transmitted.size(), 75u);
    ASSERT_GE(s.fake.pauses.size(), 3u);
    EXPECT_EQ(s.fake.pauses[0], 0.35);
    EXPECT_EQ(s.fake.pauses[1], 0.25);
    EXPECT_EQ(s.fake.pauses[2], 0.2);
    // 0.35 for connecting, 0.25 before the transfer, 0.2 after the header, 74 × 0.025 = 1.85 for
    // the frames and 1.0 at the end make 3.65.
    EXPECT_NEAR(s.fake.total_pause(), 3.65, 1e-9);
    EXPECT_TRUE(s.client->connected());  // the caller disconnects
}

// The one rule of every send: done only when all 75 frames were answered 90 00;
// a tag taken off is said in words, with how far the transfer came.
TEST(SendToTag, EndsAtTheFirstAnswerThatIsNot9000AndTellsATagTakenOff)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> answer;  // the tag's answer from the first frame on
        // Runs after image frame k (1-based) was answered, before its pause.
        std::function<void(FakePcsc&, int k)> after_frame;
        // The number of the transmit call that fails, where 0 is the header, and the code it fails
        // with.
        std::optional<std::pair<std::size_t, PcscResult>> transmit_failure;
        std::string failure;
        // A call that the fake fails is not counted here: when call 11 fails, calls 0 to 10 are,
        // which makes 11.
        std::size_t transmitted;
    };
    // The messages count the header as frame 1, so image frame k is frame k + 1 of 75. A hook that
    // changes the answer after image frame 1 therefore shows at frame 3, and one after image frame
    // 73 at frame 75. E_NOT_TRANSACTED alone does not mean that the tag is gone: the text about an
    // early removal appears only where the reader has also lost its card, while in the last case
    // the card stays and the general text is kept.
    const std::vector<Case> cases = {
        {"every frame 6A 82", {0x6A, 0x82}, nullptr, std::nullopt, "Der Tag antwortet 6A 82 auf Rahmen 1 von 75", 1},
        {"6A 82 from frame 3 on", {0x90, 0x00}, [](FakePcsc& f, int k) { if (k == 1) f.response = {0x6A, 0x82}; },
         std::nullopt, "Der Tag antwortet 6A 82 auf Rahmen 3 von 75", 3},
        {"90 00 with data before it", {0x01, 0x90, 0x00}, nullptr, std::nullopt, "", 75},
        {"an answer without status bytes", {0x90, 0x00}, [](FakePcsc& f, int k) { if (k == 73) f.response = {}; },
         std::nullopt, "Der Tag antwortet 00 00 auf Rahmen 75 von 75", 75},
        {"taken off, the service says so", {0x90, 0x00}, nullptr, {{11, pcsc_code::W_REMOVED_CARD}},
         "Tag zu früh abgenommen: 11 von 75 Rahmen übertragen", 11},
        // pcscd reports only a failed transaction; the reader shows no card soon after.
        {"taken off, the service only fails the frame", {0x90, 0x00},
         [](FakePcsc& f, int k) { if (k == 10) f.remove_card("R"); }, {{11, pcsc_code::E_NOT_TRANSACTED}},
         "Tag zu früh abgenommen: 11 von 75 Rahmen übertragen", 11},
        {"taken off before the header", {0x90, 0x00}, nullptr, {{0, pcsc_code::E_NO_SMARTCARD}},
         "Tag zu früh abgenommen: 0 von 75 Rahmen übertragen", 0},
        {"a failed frame while the tag stays", {0x90, 0x00}, nullptr, {{40, pcsc_code::E_NOT_TRANSACTED}},
         "Die Übertragung zum Tag ist fehlgeschlagen (Transaction failed, 0x80100016)", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePcsc fake;
        fake.readers = {{"R"}};
        fake.fail_transmit_at = c.transmit_failure;
        fake.response = c.answer;
        PcscClient client(nullptr, fake.make_api(), fake.sleeper());
        std::vector<SendProgress> seen;
        // The callback runs inside the send, so a hook can change the fake's answer or take the
        // card away before the next frame goes out. Cases without a hook hold an empty function,
        // which must be tested before it is called.
        client.set_progress([&](const SendProgress& p) {
            seen.push_back(p);
            if (c.after_frame && p.phase == SendProgress::Phase::transferring && p.frame > 0) c.after_frame(fake, p.frame);
        });
        ReaderSelection selection{{"R"}, "R"};
        std::string failure;
        try {
            send_to_tag(client, selection, std::vector<std::uint8_t>(4736, 0xA5));
        } catch (const LumevaError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(fake.transmitted.size(), c.transmitted);
        // The caller's progress callback is back in place and saw every report.
        EXPECT_FALSE(seen.empty());
        const std::size_t reports = seen.size();
        // A report made by hand has to add exactly one entry. If the send had left a callback of
        // its own installed, or none, the count would not fit.
        client.report_progress(SendProgress{});
        EXPECT_EQ(seen.size(), reports + 1);
        client.disconnect();
        EXPECT_EQ(fake.open_transactions(), 0u);
    }
}

TEST(SendToTag, APictureOfAnotherSizeIsRefusedBeforeAnyReaderIsAsked)
{
    SelectionOnFake s;
    try {
        // 4672 is 73 × 64, a whole number of frames, so cutting into frames would not notice the
        // missing one; only the comparison with 4736 does.
        send_to_tag(*s.client, s.selection, std::vector<std::uint8_t>(4672, 0xFF));
        ADD_FAILURE() << "sent";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Das Bild hat 4672 statt 4736 Byte");
    }
    EXPECT_EQ(s.fake.count("connect Reader A"), 0u);
    EXPECT_TRUE(s.fake.transmitted.empty());
}

TEST(ReaderSelectionRefresh, AnEmptyListSaysWhetherTheServiceRuns)
{
    struct Case {
        const char* name;
        bool service;
        std::vector<std::string> readers;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no service", false, {}, "Der PC/SC-Dienst läuft nicht (pcscd)"},
        {"no reader", true, {}, "Kein Reader gefunden"},
        {"a reader", true, {"A"}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FakePcsc fake;
        fake.readers = _readers(k.readers);
        fake.service_running = k.service;
        PcscClient client(nullptr, fake.make_api(), fake.sleeper());
        // A fresh selection, so the reason checked below comes from this one refresh.
        ReaderSelection s;
        s.refresh(client);
        EXPECT_EQ(s.empty_reason, k.reason);
        // With a reader present the send would go ahead, and there is no reason to compare.
        if (k.reason.empty()) continue;
        // The send says the same, at once and without any pause.
        try {
            send_to_tag(client, s, std::vector<std::uint8_t>(4736, 0));
            ADD_FAILURE() << "sent";
        } catch (const LumevaError& e) {
            EXPECT_EQ(e.what(), k.reason);
        }
        // An empty list ends the send before the first connection attempt and its 0.35.
        EXPECT_TRUE(fake.pauses.empty());
    }
}

// Our own words for the failures a user meets; the service's text and the code
// stay as the detail.
TEST(PcscFailureText, OwnWordsWithTheServiceTextAsDetail)
{
    struct Case {
        PcscResult code;
        std::string service_text;
        std::string message;
    };
    // The detail in brackets is the service's text without its final full stop, then the code as
    // eight hex digits. An empty service text leaves the code alone, and a code without words of
    // its own gets the general sentence about the service. The sharing violation has a second
    // wording, Tag belegt, for a transaction that cannot begin; the error built from code and text
    // alone uses the one here.
    const std::vector<Case> cases = {
        {pcsc_code::E_NO_SMARTCARD, "No smart card inserted.", "Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)"},
        {pcsc_code::W_REMOVED_CARD, "Card was removed.", "Der Tag wurde vom Reader genommen (Card was removed, 0x80100069)"},
        {pcsc_code::E_READER_UNAVAILABLE, "Reader is unavailable.",
         "Der Reader ist nicht verfügbar (Reader is unavailable, 0x80100017)"},
        {pcsc_code::E_NO_SERVICE, "Service not available.",
         "Der PC/SC-Dienst läuft nicht (pcscd) (Service not available, 0x8010001D)"},
        {pcsc_code::E_TIMEOUT, "Command timeout.", "Der Reader hat nicht rechtzeitig geantwortet (Command timeout, 0x8010000A)"},
        {pcsc_code::E_SHARING_VIOLATION, "Sharing violation.",
         "Der Tag wird gerade von einem anderen Programm benutzt (Sharing violation, 0x8010000B)"},
        {pcsc_code::W_UNRESPONSIVE_CARD, "", "Der Tag antwortet nicht (0x80100066)"},
        {0x80100099, "Unknown error: 0x80100099", "Fehler des PC/SC-Dienstes (Unknown error: 0x80100099, 0x80100099)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(PcscError(c.code, c.service_text).what(), c.message);
        EXPECT_EQ(PcscError(c.code, c.service_text).code(), c.code);
    }
    // A connection that fails shows the words after "Nicht verbunden: ".
    SelectionOnFake s;
    // Reader B holds no card, so all three attempts fail and the last failure supplies the text.
    s.selection = {{"Reader B"}, "Reader B"};
    EXPECT_EQ(s.failure(), "Nicht verbunden: Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)");
}

}  // namespace
}  // namespace lumeva
