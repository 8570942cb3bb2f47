// SPDX-License-Identifier: GPL-3.0-or-later
// The progress a send reports, in its place among the calls and pauses, and its texts.
#include "model/errors.h"
#include "tag/fake_pcsc.h"
#include "tag/reader_selection.h"
#include "tag/send_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumeva {
namespace {

// The journal without the connection bookkeeping: pauses, transmits and the
// reported progress texts, in their order.
std::vector<std::string> _send_journal(FakePcsc& fake, std::string* failure)
{
    PcscClient client(nullptr, fake.make_api(), fake.sleeper());
    // The reports go into the same journal in which the fake notes its transmits and pauses, so
    // one list shows the order of all three.
    client.set_progress([&](const SendProgress& p) { fake.journal.push_back("progress " + progress_text(p)); });
    ReaderSelection selection{{"R"}, "R"};
    try {
        // 4736 bytes are one bit for each of 296 x 128 pixels, sent as 74 frames of 64 bytes. On
        // success the failure text stays as the caller set it.
        send_to_tag(client, selection, std::vector<std::uint8_t>(4736, 0x55));
    } catch (const LumevaError& e) {
        *failure = e.what();
    }
    // rfind with position 0 tests for a prefix, as pauses and reports carry varying text behind
    // the word; a transmit is noted as the bare word.
    std::vector<std::string> kept;
    for (const auto& e : fake.journal)
        if (e.rfind("progress", 0) == 0 || e.rfind("sleep", 0) == 0 || e == "transmit") kept.push_back(e);
    return kept;
}

TEST(SendProgress, AttemptsAndFramesAreReportedInTheirPlace)
{
    FakePcsc fake;
    fake.readers = {{"R"}};
    // One result for the first connect; when the list is used up, the fake lets the second attempt
    // succeed.
    fake.connect_results = {pcsc_code::E_NO_SMARTCARD};
    std::string failure;
    const auto journal = _send_journal(fake, &failure);
    EXPECT_EQ(failure, "");
    // Each attempt before its pause; frame 0 after the header, frame k after the
    // k-th payload frame and before its pause.
    std::vector<std::string> expected = {"progress Verbinde…", "sleep 0.35", "sleep 0.5",
                                         "progress Verbinde… (Versuch 2 von 3)", "sleep 0.35", "sleep 0.25",
                                         "transmit", "progress Übertrage 0 von 74", "sleep 0.2"};
    // With the header this makes 75 transmits. Without the failed attempt the pauses add up to
    // 0.35 + 0.25 + 0.2 + 74 x 0.025 + 1 = 3.65 s.
    for (int k = 1; k <= 74; ++k) {
        expected.push_back("transmit");
        expected.push_back("progress Übertrage " + std::to_string(k) + " von 74");
        expected.push_back("sleep 0.025");
    }
    expected.push_back("sleep 1");
    EXPECT_EQ(journal, expected);
}

TEST(SendProgress, FailuresStopTheReports)
{
    struct Case {
        const char* name;
        std::deque<PcscResult> connects;
        // The index counts transmits from 0, and 0 is the header, so index k is the k-th payload
        // frame.
        std::optional<std::pair<std::size_t, PcscResult>> transmit_failure;
        std::string last_progress;
        std::size_t reports;
    };
    // A failing frame is not reported. When frame 37 fails, frames 0 to 36 have been, which is 37
    // reports, and the one for connecting makes 38. Without a tag each of the three attempts gives
    // one report.
    const std::vector<Case> cases = {
        {"no tag", {pcsc_code::E_NO_SMARTCARD, pcsc_code::E_NO_SMARTCARD, pcsc_code::E_NO_SMARTCARD}, std::nullopt,
         "progress Verbinde… (Versuch 3 von 3)", 3},
        {"header frame", {}, {{0, pcsc_code::E_NOT_TRANSACTED}}, "progress Verbinde…", 1},
        {"frame 37", {}, {{37, pcsc_code::E_NO_SMARTCARD}}, "progress Übertrage 36 von 74", 1 + 37},
        {"last frame", {}, {{74, pcsc_code::E_READER_UNAVAILABLE}}, "progress Übertrage 73 von 74", 1 + 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePcsc fake;
        fake.readers = {{"R"}};
        fake.connect_results = c.connects;
        fake.fail_transmit_at = c.transmit_failure;
        std::string failure;
        const auto journal = _send_journal(fake, &failure);
        EXPECT_NE(failure, "");
        std::vector<std::string> reports;
        for (const auto& e : journal)
            if (e.rfind("progress", 0) == 0) reports.push_back(e);
        // Has to stop the test on a mismatch, since back() must not be called on an empty list.
        ASSERT_EQ(reports.size(), c.reports);
        EXPECT_EQ(reports.back(), c.last_progress);
    }
}

TEST(SendProgressText, PhasesSecondsAndTerminalLine)
{
    using Phase = SendProgress::Phase;
    // The first attempt is shown without a count; the count appears from the second one on.
    EXPECT_EQ(progress_text({Phase::connecting, 1, 3, 0, 0}), "Verbinde…");
    EXPECT_EQ(progress_text({Phase::connecting, 2, 3, 0, 0}), "Verbinde… (Versuch 2 von 3)");
    EXPECT_EQ(progress_text({Phase::transferring, 1, 1, 37, 74}), "Übertrage 37 von 74");

    // 3.65 has no exact binary form and is stored slightly below, so plain formatting to one
    // decimal would give 3,6 where 3,7 is wanted. Negative and undefined times are shown as zero.
    const struct {
        double seconds;
        const char* text;
    } seconds[] = {{3.65, "3,7"}, {3.64, "3,6"}, {0, "0,0"}, {12.04, "12,0"}, {-1, "0,0"},
                   {std::numeric_limits<double>::quiet_NaN(), "0,0"}};
    for (const auto& s : seconds)
        EXPECT_EQ(sent_text("Reader A", s.seconds), std::string("Gesendet an Reader A (") + s.text + " s)");

    EXPECT_EQ(progress_line({Phase::connecting, 2, 3, 0, 0}),
              "[····················] Verbinde… (Versuch 2 von 3)");
    // The bar has 20 cells: 37 of 74 frames fill 10 of them, and while connecting none is filled.
    EXPECT_EQ(progress_line({Phase::transferring, 1, 1, 37, 74}), "[##########··········] Übertrage 37 von 74");
    EXPECT_EQ(progress_line({Phase::transferring, 1, 1, 74, 74}), "[####################] Übertrage 74 von 74");
    // Cut to the width in characters, never inside a multi-byte character.
    EXPECT_EQ(progress_line({Phase::transferring, 1, 1, 0, 74}, 5), "[····");
}

}  // namespace
}  // namespace lumeva
