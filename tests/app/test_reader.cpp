// SPDX-License-Identifier: GPL-3.0-or-later
// Reader list, polling title and the send command, on the scripted PC/SC service.
#include "app_fixture.h"

#include "render/tag_bitmap.h"
#include "tag/picksmart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QInputDevice>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include <functional>

namespace lumeva::test {
namespace {

QStringList combo_items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// rfind with start position 0 can match only at the front, so this is a starts-with test:
// "transmit" counts every journal entry that begins with the word, whatever follows it.
std::size_t count_prefix(const std::vector<std::string>& journal, const std::string& prefix)
{
    return std::count_if(journal.begin(), journal.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

// The title stays without a reader name although "Reader A" is already chosen. The name is
// appended by refresh_readers_periodic(), as the polling tests below show, not by the first fill
// of the combo.
TEST(Reader, StartUpFillsTheComboAndKeepsTheTitle)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"Reader A", "Reader B"});
    App& a = *h.app;
    EXPECT_EQ(combo_items(part<QComboBox>(a, "reader_combo")), (QStringList{"Reader A", "Reader B"}));
    EXPECT_EQ(part<QComboBox>(a, "reader_combo")->currentText(), "Reader A");
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt – Lumeva by Orvanto"));
    EXPECT_FALSE(part<QComboBox>(a, "reader_combo")->isEditable());
}

// A stopped service is not an exception for the caller: refresh() returns normally and leaves both
// the stored list and the combo empty.
TEST(Reader, ServiceNotRunningAtStartGivesAnEmptyList)
{
    Harness h;
    h.pcsc.stop_service();
    h.app->refresh();
    EXPECT_TRUE(h.app->available_readers().empty());
    EXPECT_EQ(part<QComboBox>(*h.app, "reader_combo")->count(), 0);
    EXPECT_EQ(part<QComboBox>(*h.app, "reader_combo")->currentText(), "");
}

// The empty reader row says why it is empty, and the send says the same.
TEST(Reader, AnEmptyRowTellsNoServiceFromNoReader)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    App& a = *h.app;
    const auto* combo = part<QComboBox>(a, "reader_combo");
    // While a reader is listed, the placeholder has to be empty; a text here is reserved for the
    // two reasons a row can be empty.
    EXPECT_EQ(combo->placeholderText(), "");

    h.pcsc.readers.clear();
    a.refresh();
    EXPECT_EQ(combo->placeholderText(), "Kein Reader gefunden");

    // The reader list is already empty at this point, so only the state of the service can change
    // the text from the one above.
    h.pcsc.stop_service();
    a.refresh();
    EXPECT_EQ(combo->placeholderText(), "Der PC/SC-Dienst läuft nicht (pcscd)");
    send_and_wait(a);
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Der PC/SC-Dienst läuft nicht (pcscd)"}));

    // The same window has to recover on the next refresh(): the reason disappears and the first
    // reader is chosen again without a new App.
    h.pcsc.service_running = true;
    h.pcsc.readers = {{"R1"}};
    a.refresh();
    EXPECT_EQ(combo->placeholderText(), "");
    EXPECT_EQ(combo->currentText(), "R1");
}

TEST(Reader, PollingKeepsTheChosenReaderAndWritesTheTitleOnlyOnChange)
{
    Harness h;
    App& a = *h.app;
    EXPECT_EQ(part<QComboBox>(a, "reader_combo")->currentText(), "");

    // The steps build on each other: each one starts with the reader list, choice and title the
    // step before left, so they cannot be reordered or run alone.
    struct Step {
        std::vector<std::string> readers;
        int choose;  // index to choose in the combo before the poll, -1 for none
        QString chosen_after;
        QString title_after;
    };
    // The third and fourth steps belong together. Choosing index 0 of {"R0", "R1"} makes R0
    // current, but the poll finds the same list and the title still ends in R1. Only when the next
    // poll returns {"R1", "R0"}, a different list, is the title written again, now with R0.
    const std::vector<Step> steps = {
        {{"R1"}, -1, "R1", QString::fromUtf8("Unbenannt – Lumeva by Orvanto - R1")},        // attached: the first becomes chosen
        {{"R0", "R1"}, -1, "R1", QString::fromUtf8("Unbenannt – Lumeva by Orvanto - R1")},  // the chosen one still there stays
        {{"R0", "R1"}, 0, "R0", QString::fromUtf8("Unbenannt – Lumeva by Orvanto - R1")},   // choosing alone leaves the title
        {{"R1", "R0"}, -1, "R0", QString::fromUtf8("Unbenannt – Lumeva by Orvanto - R0")},  // order alone counts as a change
        {{"R1"}, -1, "R1", QString::fromUtf8("Unbenannt – Lumeva by Orvanto - R1")},        // chosen one unplugged: first remaining
        {{}, -1, "", QString::fromUtf8("Unbenannt – Lumeva by Orvanto")},                   // last one unplugged
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.chosen_after.toStdString());
        // The index refers to the list still shown from the previous step, so the choice has to
        // come before the new readers are set and polled.
        if (s.choose >= 0) part<QComboBox>(a, "reader_combo")->setCurrentIndex(s.choose);
        h.set_readers(s.readers);
        a.refresh_readers_periodic();
        EXPECT_EQ(part<QComboBox>(a, "reader_combo")->currentText(), s.chosen_after);
        EXPECT_EQ(a.shown_title(), s.title_after);
        EXPECT_EQ(a.available_readers(), s.readers);
        EXPECT_EQ(combo_items(part<QComboBox>(a, "reader_combo")).size(), static_cast<int>(s.readers.size()));
    }
}

TEST(Reader, PollingRunsAfterHalfASecondThenEverySecond)
{
    // The App is built by hand here because its poll timer must be the manual clock's. The
    // service, the clock and the settings folder are declared before it, so they are destroyed
    // after it; the lambda in pcsc_api keeps a reference to the service.
    FakePcsc service;
    ManualClock clock;
    QTemporaryDir settings;  // the window's settings, never the user's
    AppOptions options;
    options.settings_file = settings.filePath("lumeva.ini");
    options.base_dir = Harness::built_assets();
    options.dialogs = std::make_shared<ScriptedDialogs>();
    options.pcsc_api = [&service] { return service.make_api(); };
    options.pcsc_sleeper = service.sleeper();
    options.poll_timer = clock.timer();
    App a(std::move(options));
    // The reader is attached only after the window has been built, so its name can reach the title
    // only through a poll.
    service.readers = {{"Late Reader"}};
    // Building the window may list the readers too. Taking the count here and subtracting it below
    // leaves only the lists made by polls.
    const std::size_t lists_at_start = service.count("list");

    // Each step: time passed since the step before, the polls so far, the title.
    struct Step {
        int advance_ms;
        std::size_t polls;
        QString title;
    };
    // Added up, the polls fall at 500, 1500 and 2500 ms. Each is approached to one millisecond
    // before (499, 1499, 2499) and then reached, so a poll that comes early or late by a single
    // millisecond fails a step.
    const std::vector<Step> steps = {
        {499, 0, QString::fromUtf8("Unbenannt – Lumeva by Orvanto")},
        {1, 1, QString::fromUtf8("Unbenannt – Lumeva by Orvanto - Late Reader")},  // the first poll finds the reader
        {999, 1, QString::fromUtf8("Unbenannt – Lumeva by Orvanto - Late Reader")},
        {1, 2, QString::fromUtf8("Unbenannt – Lumeva by Orvanto")},  // the second one sees it gone (the reader goes below)
        {999, 2, QString::fromUtf8("Unbenannt – Lumeva by Orvanto")},
        {1, 3, QString::fromUtf8("Unbenannt – Lumeva by Orvanto")},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        clock.advance(steps[i].advance_ms);
        EXPECT_EQ(service.count("list") - lists_at_start, steps[i].polls);
        EXPECT_EQ(a.shown_title(), steps[i].title);
        EXPECT_EQ(clock.pending(), 1u);  // always exactly one poll ahead
        // Removed after the checks of step 1, at 500 ms. Step 2 at 1499 ms must still show the old
        // title, as nothing has polled since; step 3 at 1500 ms sees the empty list.
        if (i == 1) service.readers.clear();
    }
}

TEST(Send, WithoutReaderShowsKeinReaderWithoutPause)
{
    Harness h;
    send_and_wait(*h.app);
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Kein Reader gefunden"}));
    // Each connection attempt begins with a pause of 0.35 s, so an empty list of pauses shows that
    // the send gave up before its first attempt.
    EXPECT_TRUE(h.pcsc.pauses.empty());
    EXPECT_TRUE(part<QPushButton>(*h.app, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(*h.app, "btn_send_top")), "white");
}

TEST(Send, NoTagFailsAfterThreeAttemptsWithThePcscText)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    h.pcsc.readers[0].card_present = false;
    send_and_wait(*h.app);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Nicht verbunden: Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)"))
        << errors[0].toStdString();
    EXPECT_EQ(h.pcsc.count("connect R1"), 3u);
    // Every attempt waits 0.35 s first and 0.5 s after failing, the last one included: three
    // pairs, 2.55 s in all. The fake sleeper's record is compared in order, so a changed retry
    // sequence has to be changed here too.
    EXPECT_EQ(h.pcsc.pauses, (std::vector<double>{0.35, 0.5, 0.35, 0.5, 0.35, 0.5}));
    EXPECT_EQ(count_prefix(h.pcsc.journal, "transmit"), 0u);
    EXPECT_EQ(h.pcsc.open_cards(), 0u);
    EXPECT_TRUE(part<QPushButton>(*h.app, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(*h.app, "btn_send_top")), "white");
}

TEST(Send, TheSendHasAReaderClientOfItsOwnReleasedAfterIt)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    App& a = *h.app;
    a.refresh();  // the window's client holds its context from here on
    ASSERT_EQ(h.pcsc.open_contexts(), 1u);
    // Counts before the send, so that the checks below see only what the send itself adds: one
    // context established and one released.
    const std::size_t established = h.pcsc.count("establish");
    const std::size_t released = h.pcsc.count("release");
    a.add_rectangle_object();
    send_and_wait(a);
    EXPECT_TRUE(h.dialogs->errors().empty());
    EXPECT_EQ(h.pcsc.transmitted.size(), 75u);
    EXPECT_EQ(h.pcsc.count("establish"), established + 1);
    EXPECT_EQ(h.pcsc.count("release"), released + 1);
    EXPECT_EQ(h.pcsc.open_contexts(), 1u);  // the window's, still usable
    // A changed list makes refresh() return true, and the unchanged count of "establish" proves
    // that it was read through the context the window already had. If the send had released that
    // one, a new one would be needed here.
    h.set_readers({"R1", "R2"});
    EXPECT_TRUE(a.refresh());
    EXPECT_EQ(h.pcsc.count("establish"), established + 1);
}

TEST(Send, ReaderGoneSinceThePollIsNotFound)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    // No refresh follows, so the stored list is not empty and the send gets past the "Kein Reader
    // gefunden" check. It fails while connecting instead, which is why the message starts with
    // "Nicht verbunden".
    h.set_readers({"R2"});  // the stored list still says R1
    send_and_wait(*h.app);
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Nicht verbunden: Reader nicht gefunden"}));
}

TEST(Send, SuccessSendsTheComposedBitmapWhileTheButtonIsBusy)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R0", "R1"});
    App& a = *h.app;
    // The second reader is chosen so that the connect counts below, two for R1 and none for R0,
    // show that the send goes to the chosen reader and not to the first.
    part<QComboBox>(a, "reader_combo")->setCurrentIndex(1);
    a.add_rectangle_object();
    h.pcsc.connect_results = {pcsc_code::E_NO_SMARTCARD};  // the second attempt connects
    // The preview's picture is sent; nothing is composed again.
    const int composed = a.preview().compositions();
    send_and_wait(a);
    EXPECT_EQ(a.preview().compositions(), composed);
    EXPECT_TRUE(h.dialogs->errors().empty());
    ASSERT_EQ(h.pcsc.transmitted.size(), 75u);
    std::vector<std::uint8_t> carried;
    // The first of the 75 messages is left out, and the first 8 bytes of each of the other 74 are
    // skipped. What remains, joined in order, must be exactly the bytes made from the preview's
    // picture.
    for (std::size_t k = 1; k < 75; ++k) carried.insert(carried.end(), h.pcsc.transmitted[k].begin() + 8, h.pcsc.transmitted[k].end());
    EXPECT_EQ(carried, image_to_dmn_bytes(*a.preview().picture()));
    EXPECT_EQ(h.pcsc.count("connect R1"), 2u);
    EXPECT_EQ(h.pcsc.count("connect R0"), 0u);
    // 0.35 + 0.5 for the failed attempt, 0.35, 0.25, then the transfer's 3.05.
    ASSERT_GE(h.pcsc.pauses.size(), 4u);
    EXPECT_EQ(std::vector<double>(h.pcsc.pauses.begin(), h.pcsc.pauses.begin() + 4),
              (std::vector<double>{0.35, 0.5, 0.35, 0.25}));
    // The parts are 0.85 s for the failed attempt, 0.6 s (0.35 + 0.25) for the successful one and
    // 3.05 s for the transfer, 4.5 s together. The tolerance is for the rounding of the many small
    // pauses added up.
    EXPECT_NEAR(h.pcsc.total_pause(), 0.85 + 0.6 + 3.05, 1e-9);
    EXPECT_EQ(h.pcsc.open_cards(), 0u);
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(a, "btn_send_top")), "white");
}

// A click, or Space on the focused button, as the window system queues it. The
// positions and the input devices are taken here, on the GUI thread (an event
// made without a device would create the toolkit's primary device on first use,
// as a QObject of whatever thread makes it); the returned poster only queues
// events, which any thread may do.
std::function<void()> click_on(QPushButton* button)
{
    const QPoint centre = button->rect().center();
    const QPoint global = button->mapToGlobal(centre);
    const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
    return [=] {
        // postEvent takes ownership of the event, so it must be allocated with new and not deleted
        // here. The button state is the one after the event: left held for the press, none for the
        // release. The lambda holds a plain pointer, so the button must outlive each call.
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier, mouse));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier, mouse));
    };
}

std::function<void()> space_on(QPushButton* button)
{
    const QInputDevice* keyboard = QInputDevice::primaryKeyboard();
    return [=] {
        // The key press only pushes the button down; the click comes with the release, so both
        // events are needed. They are posted to the button itself and do not depend on which
        // widget has the focus.
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 0, 0, 0,
                                                          " ", false, 1, keyboard));
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 0, 0, 0,
                                                          " ", false, 1, keyboard));
    };
}

TEST(Send, InputQueuedDuringTheSendDoesNotStartAnother)
{
    for (const auto make_input : {click_on, space_on}) {
        SCOPED_TRACE(make_input == click_on ? "click" : "Space");
        // The user presses the red button while the send runs (posted here
        // during the first frame pause, from the worker).
        FakePcsc service;
        service.readers = {{"R1"}};
        // Declared before the options because the sleeper below refers to it, but it can be filled
        // only once the button exists. It must be set before the first click, since calling an
        // empty std::function throws.
        std::function<void()> post_input;
        bool posted_during_send = false;
        QTemporaryDir settings;  // the window's settings, never the user's
        AppOptions options;
        options.settings_file = settings.filePath("lumeva.ini");
        options.base_dir = Harness::built_assets();
        options.dialogs = std::make_shared<ScriptedDialogs>();
        options.pcsc_api = [&service] { return service.make_api(); };
        const Sleeper record = service.sleeper();
        // The wrapper still passes each pause to the service's own sleeper. The frame pause comes
        // many times in one send, so the flag limits the input to one post; it also stays set for
        // the second send below, which therefore gets no extra input.
        options.pcsc_sleeper = [&](double seconds) {
            record(seconds);
            if (seconds == PICKSMART_PACKET_DELAY && !posted_during_send) {
                posted_during_send = true;
                post_input();
            }
        };
        options.poll_readers = false;
        App a(std::move(options));
        QPushButton* button = part<QPushButton>(a, "btn_send_top");
        a.show();
        // The window must be on screen before make_input() runs, because click_on() works out the
        // button's global position at that moment.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
        post_input = make_input(button);

        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(wait_for_send(a));
        ASSERT_TRUE(posted_during_send);
        // Had the queued input started a second send, there would be 150 messages and two
        // connections.
        EXPECT_EQ(service.transmitted.size(), 75u);
        EXPECT_EQ(service.count("connect R1"), 1u);
        EXPECT_TRUE(button->isEnabled());

        // The same input once the send is over is a new send (so the input posted
        // above really would have pressed the button).
        post_input();
        QCoreApplication::processEvents();
        ASSERT_TRUE(wait_for_send(a));
        EXPECT_EQ(service.transmitted.size(), 150u);
    }
}

TEST(Send, TheButtonIsRedAndDisabledWhileTheSendRuns)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    App& a = *h.app;
    // No send runs here: the busy state is switched directly, so that both looks of the button can
    // be checked without timing.
    a.set_send_button_busy(true);
    EXPECT_FALSE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(a, "btn_send_top")), "#C62828");
    EXPECT_EQ(button_relief(part<QPushButton>(a, "btn_send_top")), "flat");
    a.set_send_button_busy(false);
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(a, "btn_send_top")), "white");
}

TEST(Send, TransmitFailureStopsTheTransferAndDisconnects)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    // The connection itself succeeds and a later transmit fails, so the error must not carry the
    // "Nicht verbunden" prefix, and the card opened for the transfer has to be closed again.
    h.pcsc.fail_transmit_at = {{10, pcsc_code::E_NOT_TRANSACTED}};
    send_and_wait(*h.app);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].startsWith("Nicht verbunden"));
    EXPECT_EQ(h.pcsc.open_cards(), 0u);
    EXPECT_TRUE(part<QPushButton>(*h.app, "btn_send_top")->isEnabled());
}

TEST(Send, CompositionFailureConnectsNothing)
{
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    h.app->add_rectangle_object();
    make_layout_too_costly(*h.app);
    send_and_wait(*h.app);
    EXPECT_EQ(h.dialogs->errors().size(), 1u);
    // The prefix covers any reader name. A reader is available, so the missing connect shows that
    // the picture is composed before the reader is touched.
    EXPECT_EQ(count_prefix(h.pcsc.journal, "connect"), 0u);
    EXPECT_TRUE(part<QPushButton>(*h.app, "btn_send_top")->isEnabled());
}

}  // namespace
}  // namespace lumeva::test
