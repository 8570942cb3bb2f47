// Reader list, polling title and the send command with a scripted reader.
#include "app_fixture.h"

#include "render/tag_bitmap.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace lumeva::test {
namespace {

QStringList combo_items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

TEST(Reader, StartUpFillsTheComboAndKeepsTheTitle)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"Reader A", "Reader B"});
    App& a = *h.app;
    EXPECT_EQ(combo_items(a.reader_combo), (QStringList{"Reader A", "Reader B"}));
    EXPECT_EQ(a.reader_combo->currentText(), "Reader A");
    EXPECT_EQ(a.windowTitle(), "Lumeva by Orvanto");
    EXPECT_FALSE(a.reader_combo->isEditable());
}

TEST(Reader, PollingKeepsTheChosenReaderAndWritesTheTitleOnlyOnChange)
{
    Harness h;
    App& a = *h.app;
    FakeReader& r = *h.reader;
    EXPECT_EQ(a.reader_combo->currentText(), "");

    struct Step {
        std::vector<std::string> readers;
        int choose;  // index to choose in the combo before the poll, -1 for none
        QString chosen_after;
        QString title_after;
    };
    const std::vector<Step> steps = {
        {{"R1"}, -1, "R1", "Lumeva by Orvanto - R1"},               // attached: first becomes chosen
        {{"R0", "R1"}, -1, "R1", "Lumeva by Orvanto - R1"},         // chosen one still there stays
        {{"R0", "R1"}, 0, "R0", "Lumeva by Orvanto - R1"},          // choosing alone leaves the title
        {{"R1", "R0"}, -1, "R0", "Lumeva by Orvanto - R0"},         // order alone counts as a change
        {{"R1"}, -1, "R1", "Lumeva by Orvanto - R1"},               // chosen unplugged: first remaining
        {{}, -1, "", "Lumeva by Orvanto"},                          // last one unplugged
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.chosen_after.toStdString());
        if (s.choose >= 0) a.reader_combo->setCurrentIndex(s.choose);
        r.readers = s.readers;
        a.refresh_readers_periodic();
        EXPECT_EQ(a.reader_combo->currentText(), s.chosen_after);
        EXPECT_EQ(a.windowTitle(), s.title_after);
        EXPECT_EQ(a.available_readers, s.readers);
    }
}

TEST(Reader, PollingRunsEverySecondAfterStart)
{
    auto fake = std::make_unique<FakeReader>();
    FakeReader* r = fake.get();
    AppOptions options;
    options.base_dir = Harness::built_assets();
    options.dialogs = std::make_shared<ScriptedDialogs>();
    options.reader = std::move(fake);
    App a(std::move(options));
    r->readers = {"Late Reader"};
    QTest::qWait(700);
    EXPECT_EQ(a.reader_combo->currentText(), "Late Reader");
    EXPECT_EQ(a.windowTitle(), "Lumeva by Orvanto - Late Reader");
    r->readers = {};
    QTest::qWait(1100);
    EXPECT_EQ(a.windowTitle(), "Lumeva by Orvanto");
}

TEST(Send, WithoutReaderShowsKeinReaderWithoutPause)
{
    Harness h;
    h.app->send_picksmart_ui();
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Kein Reader gefunden"}));
    EXPECT_TRUE(h.pauses.empty());
    EXPECT_TRUE(h.app->btn_send_top->isEnabled());
    EXPECT_EQ(App::button_background(h.app->btn_send_top), "white");
}

TEST(Send, ThreeFailedAttemptsReportTheLastFailure)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    h.reader->fail_every_connect = true;
    h.reader->connect_failure_text = "Card is unpowered.";
    h.app->send_picksmart_ui();
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Nicht verbunden: Card is unpowered."}));
    EXPECT_EQ(h.reader->connect_names, (std::vector<std::string>{"R1", "R1", "R1"}));
    EXPECT_EQ(h.pauses, (std::vector<double>{0.35, 0.5, 0.35, 0.5, 0.35, 0.5}));
    EXPECT_TRUE(h.reader->sent.empty());
    EXPECT_FALSE(h.reader->connected());
    EXPECT_TRUE(h.app->btn_send_top->isEnabled());
    EXPECT_EQ(App::button_background(h.app->btn_send_top), "white");
}

TEST(Send, ReaderGoneSinceThePollIsNotFound)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    h.reader->readers = {"R2"};  // the stored list still says R1
    h.app->send_picksmart_ui();
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Nicht verbunden: Reader nicht gefunden"}));
}

TEST(Send, SuccessSendsTheComposedBitmapWhileTheButtonIsBusy)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R0", "R1"});
    App& a = *h.app;
    a.reader_combo->setCurrentIndex(1);
    a.add_rectangle_object();
    h.reader->connect_failures = {"Sharing violation."};  // the second attempt connects
    bool busy_seen = false;
    h.reader->on_send = [&] {
        busy_seen = !a.btn_send_top->isEnabled() && App::button_background(a.btn_send_top) == "#C62828";
    };
    a.send_picksmart_ui();
    EXPECT_TRUE(h.dialogs->errors().empty());
    EXPECT_TRUE(busy_seen);
    ASSERT_EQ(h.reader->sent.size(), 1u);
    EXPECT_EQ(h.reader->sent[0], image_to_dmn_bytes(a._build_current_image()));
    EXPECT_EQ(h.reader->packet_delays, (std::vector<double>{0.025}));
    EXPECT_EQ(h.reader->connect_names, (std::vector<std::string>{"R1", "R1"}));
    EXPECT_EQ(h.pauses, (std::vector<double>{0.35, 0.5, 0.35, 0.25}));
    EXPECT_FALSE(h.reader->connected());
    EXPECT_TRUE(a.btn_send_top->isEnabled());
    EXPECT_EQ(App::button_background(a.btn_send_top), "white");
}

TEST(Send, CompositionFailureConnectsNothing)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    h.app->add_rectangle_object();
    h.app->store.selected()->width = 1e6;
    h.app->store.selected()->height = 1e6;
    h.app->send_picksmart_ui();
    EXPECT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_TRUE(h.reader->connect_names.empty());
    EXPECT_TRUE(h.app->btn_send_top->isEnabled());
}

}  // namespace
}  // namespace lumeva::test
