// The reader row's logic: refreshing the list and connecting with retries.
#include "model/errors.h"
#include "tag/fake_pcsc.h"
#include "tag/reader_selection.h"

#include <gtest/gtest.h>

namespace lumeva {
namespace {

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
    SelectionOnFake()
    {
        fake.readers = {{"Reader A"}, {"Reader B", false}};
        client = std::make_unique<PcscClient>(nullptr, fake.make_api(), fake.sleeper());
    }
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
    EXPECT_EQ(s.fake.count("list"), 1u);
    EXPECT_TRUE(s.fake.pauses.empty());

    s.fake.stop_service();
    EXPECT_EQ(s.failure(), "Kein Reader gefunden");
    EXPECT_FALSE(s.client->connected());
}

TEST(ReaderSelectionConnect, EmptyStoredListIsRefreshedOnceThenTheFirstIsChosen)
{
    SelectionOnFake s;
    EXPECT_EQ(s.failure(), "");
    EXPECT_EQ(s.selection.text, "Reader A");
    EXPECT_EQ(s.selection.available_readers.size(), 2u);
    EXPECT_TRUE(s.client->connected());
    EXPECT_EQ(s.fake.pauses, (std::vector<double>{0.35}));
}

TEST(ReaderSelectionConnect, ThreeAttemptsWithTheirPausesThenTheLastFailure)
{
    SelectionOnFake s;
    s.selection = {{"Reader A", "Reader B"}, " Reader B "};
    EXPECT_EQ(s.failure(), "Nicht verbunden: No smart card inserted. (0x8010000C)");
    EXPECT_EQ(s.selection.text, "Reader B");
    EXPECT_EQ(s.fake.count("connect Reader B"), 3u);
    EXPECT_EQ(s.fake.pauses, (std::vector<double>{0.35, 0.5, 0.35, 0.5, 0.35, 0.5}));
    EXPECT_FALSE(s.client->connected());
    EXPECT_EQ(s.fake.open_cards(), 0u);
}

TEST(ReaderSelectionConnect, ChosenReaderGoneSinceTheLastPoll)
{
    SelectionOnFake s;
    s.selection = {{"Reader A", "Reader C"}, "Reader C"};  // the stored list is not refreshed
    EXPECT_EQ(s.failure(), "Nicht verbunden: Reader nicht gefunden");
    EXPECT_EQ(s.fake.count("list"), 3u);
    EXPECT_EQ(s.fake.count("connect Reader C"), 0u);
}

TEST(ReaderSelectionConnect, SecondAttemptSucceedsAndDropsAnOpenConnectionFirst)
{
    SelectionOnFake s;
    s.selection = {{"Reader A"}, "Reader A"};
    s.client->connect("Reader A");
    s.fake.connect_results = {pcsc_code::E_NO_SMARTCARD};
    s.fake.journal.clear();
    EXPECT_EQ(s.failure(), "");
    EXPECT_TRUE(s.client->connected());
    EXPECT_EQ(s.fake.open_cards(), 1u);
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
    EXPECT_NEAR(s.fake.total_pause(), 3.65, 1e-9);
    EXPECT_TRUE(s.client->connected());  // the caller disconnects
}

}  // namespace
}  // namespace lumeva
