// SPDX-License-Identifier: GPL-3.0-or-later
// The reader client's own behaviour: listing, connecting, the PC/SC context.
#include "tag/fake_pcsc.h"
#include "tag/pcsc_client.h"
#include "tag/pcsc_error.h"

#include <gtest/gtest.h>

#include <thread>

namespace lumeva {
namespace {

// Runs a PcscClient against a scripted service and checks what it lists, opens, closes and
// reports. The client gets its PC/SC calls and its sleep from FakePcsc, so a test changes readers
// or service state between two client calls and then reads the fake's journal and its counts of
// open contexts and cards. Log lines reach messages through a callback that holds this object's
// address, so the object must stay where it was built. The fake is declared before the client and
// therefore outlives it, which the client's closing calls depend on.
struct ClientOnFake {
    FakePcsc fake;
    std::vector<std::string> messages;
    std::unique_ptr<PcscClient> client;
    explicit ClientOnFake(std::vector<FakePcsc::Reader> readers = {{"Reader A"}, {"Reader B", false}})
    {
        fake.readers = std::move(readers);
        client = std::make_unique<PcscClient>([this](const std::string& m) { messages.push_back(m); },
                                              fake.make_api(), fake.sleeper());
    }
};

TEST(PcscClientList, ListsInTheServiceOrderAndNeverRaises)
{
    ClientOnFake c;
    EXPECT_EQ(c.client->list_readers(), (std::vector<std::string>{"Reader A", "Reader B"}));

    c.fake.readers.clear();  // the service reports E_NO_READERS_AVAILABLE
    EXPECT_TRUE(c.client->list_readers().empty());

    c.fake.stop_service();
    EXPECT_TRUE(c.client->list_readers().empty());
    // Asked twice because the first failure may change the client's context; the second call has
    // to cope with whatever it left behind.
    EXPECT_TRUE(c.client->list_readers().empty());
}

TEST(PcscClientList, ServiceNotRunningAtFirstIsFoundOnceItRuns)
{
    ClientOnFake c;
    c.fake.service_running = false;
    EXPECT_TRUE(c.client->list_readers().empty());
    c.fake.service_running = true;
    EXPECT_EQ(c.client->list_readers().size(), 2u);
    // One context after two listings: the failed first try left none open.
    EXPECT_EQ(c.fake.open_contexts(), 1u);
}

TEST(PcscClientList, StaleContextAfterServiceRestartIsEstablishedAnew)
{
    ClientOnFake c;
    ASSERT_EQ(c.client->list_readers().size(), 2u);
    c.fake.restart_service();
    c.fake.journal.clear();
    EXPECT_EQ(c.client->list_readers().size(), 2u);
    // The list on the stale handle fails, that context is given back before another is
    // established, and the list is repeated once, all inside one call of list_readers().
    EXPECT_EQ(c.fake.journal, (std::vector<std::string>{"list", "release", "establish", "list"}));
    EXPECT_EQ(c.fake.open_contexts(), 1u);
    // Connecting works on the new context too.
    c.client->connect("Reader A");
    EXPECT_TRUE(c.client->connected());
}

TEST(PcscClientConnect, ConnectsLogsConnectedAndTheAtr)
{
    ClientOnFake c({{"Reader A", true, {0x3B, 0x8F, 0x80, 0x01, 0x0a}}});
    c.client->connect("Reader A");
    EXPECT_TRUE(c.client->connected());
    EXPECT_EQ(c.client->reader(), std::optional<std::string>("Reader A"));
    // The ATR is logged as two upper-case hex digits per byte, so 0x01 gives 01 and 0x0a gives 0A.
    EXPECT_EQ(c.messages, (std::vector<std::string>{"Verbunden", "ATR: 3B 8F 80 01 0A"}));
    EXPECT_EQ(c.fake.open_cards(), 1u);
}

TEST(PcscClientConnect, NamesAreComparedWholeAndCaseSensitively)
{
    for (const char* name : {"reader a", "Reader", "Reader A ", ""}) {
        SCOPED_TRACE(name);
        ClientOnFake c;
        // Connecting first makes each bad name also prove that the old connection is dropped.
        c.client->connect("Reader A");
        try {
            c.client->connect(name);
            ADD_FAILURE() << "connected";
        } catch (const LumevaError& e) {
            EXPECT_STREQ(e.what(), "Reader nicht gefunden");
        }
        // An unknown name leaves no reader set, unlike a known reader whose connect fails, which
        // stays remembered.
        EXPECT_FALSE(c.client->reader().has_value());
        EXPECT_FALSE(c.client->connected());
        EXPECT_EQ(c.fake.open_cards(), 0u);  // the earlier connection was closed, not leaked
    }
}

TEST(PcscClientConnect, PcscFailuresCarryTheServiceTextAndCode)
{
    ClientOnFake c;
    try {
        c.client->connect("Reader B");  // no card
        ADD_FAILURE() << "connected";
    } catch (const PcscError& e) {
        EXPECT_EQ(e.code(), pcsc_code::E_NO_SMARTCARD);
        EXPECT_STREQ(e.what(), "Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)");
    }
    EXPECT_EQ(c.client->reader(), std::optional<std::string>("Reader B"));
    EXPECT_FALSE(c.client->connected());
    // Nothing is logged for a failed connect; Verbunden appears only once a connection stands.
    EXPECT_TRUE(c.messages.empty());

    // An ATR that cannot be read fails the connect and leaves no connection open.
    c.fake.atr_failure = pcsc_code::W_REMOVED_CARD;
    EXPECT_THROW(c.client->connect("Reader A"), PcscError);
    EXPECT_FALSE(c.client->connected());
    EXPECT_EQ(c.fake.open_cards(), 0u);
}

TEST(PcscClientDisconnect, ClosesKeepsTheReaderAndNeverRaises)
{
    ClientOnFake c;
    c.client->disconnect();  // nothing open: nothing happens
    EXPECT_EQ(c.fake.count("disconnect"), 0u);

    c.client->connect("Reader A");
    c.client->disconnect();
    EXPECT_FALSE(c.client->connected());
    EXPECT_EQ(c.client->reader(), std::optional<std::string>("Reader A"));
    EXPECT_EQ(c.fake.open_cards(), 0u);

    // A handle the restarted service no longer knows fails to close; that is ignored.
    c.client->connect("Reader A");
    c.fake.restart_service();
    EXPECT_NO_THROW(c.client->disconnect());
    EXPECT_FALSE(c.client->connected());
}

TEST(PcscClientLifetime, ReleasesItsConnectionAndContext)
{
    FakePcsc fake;
    fake.readers = {{"Reader A"}};
    {
        // The inner block ends the client while the fake still lives, so its counts can be read
        // afterwards. A null log callback is accepted.
        PcscClient client(nullptr, fake.make_api(), fake.sleeper());
        client.connect("Reader A");
    }
    EXPECT_EQ(fake.open_cards(), 0u);
    EXPECT_EQ(fake.open_contexts(), 0u);
}

TEST(PcscClientWait, ReturnsOnTheStateOrOnCancel)
{
    ClientOnFake c;
    EXPECT_TRUE(c.client->wait_for_card("Reader A", true));
    // A tag swapped faster than the waits see counts as taken away.
    c.fake.remove_card("Reader A");
    c.fake.present_card("Reader A");
    // The card is back by now, so true comes from the change since the previous wait, not from the
    // present state.
    EXPECT_TRUE(c.client->wait_for_card("Reader A", false));
    EXPECT_TRUE(c.client->wait_for_card("Reader B", false));
    try {
        c.client->wait_for_card("Reader Z", true);
        ADD_FAILURE() << "waited on a reader the service does not know";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(), "Reader nicht gefunden");
    }

    // A wait in another thread ends on cancel_waits, and later waits at once.
    bool result = true;
    std::thread waiter([&] { result = c.client->wait_for_card("Reader B", true); });
    while (c.fake.waiting_calls() == 0) std::this_thread::yield();
    // The loop above has seen a call waiting, so this cancel meets a wait in progress. The result
    // is read only after join, which orders the two threads.
    c.client->cancel_waits();
    waiter.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(c.client->wait_for_card("Reader A", true));
    EXPECT_EQ(c.fake.count("cancel"), 1u);
}

}  // namespace
}  // namespace lumeva
