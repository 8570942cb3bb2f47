// SPDX-License-Identifier: GPL-3.0-or-later
// The send beside the window: the worker, the locked controls, the progress bar
// and closing during a send, on the scripted PC/SC service.
#include "app_fixture.h"

#include "tag/picksmart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <regex>

namespace lumeva::test {
namespace {

// Holds the send's worker in its first pause until opened, so the test can look
// at the window while the send surely runs. Opens itself when it goes.
class Gate {
public:
    Sleeper wrap(Sleeper inner)
    {
        return [state = state_, inner](double seconds) {
            inner(seconds);
            std::unique_lock lock(state->mutex);
            if (state->reached) return;
            state->reached = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        };
    }
    // Waits until the worker is held (what it did before is then visible here).
    void wait_reached()
    {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return state_->reached; });
    }
    void open()
    {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->changed.notify_all();
    }
    ~Gate() { open(); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool open = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The window on the scripted service with polling on the test's clock; every
// frame the bar shows is recorded.
struct SendWindow {
    FakePcsc service;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    ManualClock clock;
    std::vector<QString> frames_shown;  // the bar's "Übertrage …" texts in turn
    std::unique_ptr<App> app;
    Gate gate;  // declared after the window: opened before the window waits for its worker

    // hook runs in every pause on the worker, after the pause is recorded.
    explicit SendWindow(std::vector<std::string> readers, std::function<void(double)> hook = nullptr,
                        bool real_pauses = false)
    {
        for (const auto& n : readers) service.readers.push_back({n});
        AppOptions options;
        options.base_dir = Harness::built_assets();
        options.dialogs = dialogs;
        options.pcsc_api = [this] { return service.make_api(); };
        const Sleeper record = service.sleeper();
        const Sleeper wait = real_sleeper();
        options.pcsc_sleeper = gate.wrap([record, wait, hook, real_pauses](double seconds) {
            record(seconds);
            if (hook) hook(seconds);
            if (real_pauses) wait(seconds);
        });
        options.poll_timer = clock.timer();
        app = std::make_unique<App>(std::move(options));
        QObject::connect(part<QProgressBar>(*app, "send_progress"), &QProgressBar::valueChanged, [this] {
            const QString text = part<QProgressBar>(*app, "send_progress")->format();
            if (text.startsWith("Übertrage")) frames_shown.push_back(text);
        });
    }
};

void post_click(QWidget* w)
{
    const QPoint centre = w->rect().center();
    const QPoint global = w->mapToGlobal(centre);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

void post_key(QWidget* w, int key)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

bool button_idle(App& a)
{
    return part<QPushButton>(a, "btn_send_top")->isEnabled() && button_background(part<QPushButton>(a, "btn_send_top")) == "white";
}

TEST(SendWorker, ControlsAreLockedWhileItRunsAndUnlockedOnEveryPath)
{
    struct Case {
        const char* name;
        std::function<void(SendWindow&)> setup;
        bool holds;              // the send pauses, so the test can hold it
        std::string error;       // a regex for the error box's text; empty for success
        QString last_frame;      // the last "Übertrage" text, empty for none
    };
    const std::vector<Case> cases = {
        {"success", nullptr, true, "", "Übertrage 74 von 74"},
        {"no reader", [](SendWindow& w) { w.service.readers.clear(); w.app->refresh(); }, false,
         "Kein Reader gefunden", ""},
        {"no service", [](SendWindow& w) { w.service.stop_service(); w.app->refresh(); }, false,
         "Der PC/SC-Dienst läuft nicht \\(pcscd\\)", ""},
        {"no tag", [](SendWindow& w) { w.service.readers[0].card_present = false; }, true,
         "Nicht verbunden: Kein Tag auf dem Reader \\(No smart card inserted, 0x8010000C\\)", ""},
        {"reader gone since the poll", [](SendWindow& w) { w.service.readers = {{"R2"}}; }, true,
         "Nicht verbunden: Reader nicht gefunden", ""},
        {"transmit failure", [](SendWindow& w) { w.service.fail_transmit_at = {{37, pcsc_code::E_NOT_TRANSACTED}}; },
         true, ".+", "Übertrage 36 von 74"},
        // The window judges the tag's answers as a series does: no "Gesendet an …".
        {"error status", [](SendWindow& w) { w.service.response = {0x6A, 0x82}; }, true,
         "Der Tag antwortet 6A 82 auf Rahmen 1 von 75", ""},
        {"tag taken off", [](SendWindow& w) { w.service.fail_transmit_at = {{12, pcsc_code::W_REMOVED_CARD}}; }, true,
         "Tag zu früh abgenommen: 12 von 75 Rahmen übertragen", "Übertrage 11 von 74"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendWindow w({"R1", "R2"});
        App& a = *w.app;
        if (c.setup) c.setup(w);
        a.add_rectangle_object();
        const std::size_t objects = a.document().store().size();
        const int chosen = part<QComboBox>(a, "reader_combo")->currentIndex();

        a.send_picksmart_ui();
        EXPECT_TRUE(a.sending());
        EXPECT_FALSE(part<QPushButton>(a, "btn_send_top")->isEnabled());
        EXPECT_EQ(button_background(part<QPushButton>(a, "btn_send_top")), App::BTN_BUSY);
        EXPECT_FALSE(part<QProgressBar>(a, "send_progress")->isHidden());
        EXPECT_EQ(part<QProgressBar>(a, "send_progress")->format(), "Verbinde…");
        if (c.holds) {
            w.gate.wait_reached();
            const std::size_t lists = w.service.count("list");
            // Input to the layout, the toolbar and the reader row is dropped.
            post_click(part<QPushButton>(a, "btn_add_rect"));
            post_key(part<QComboBox>(a, "reader_combo"), Qt::Key_Down);
            post_key(&a, Qt::Key_Delete);
            post_click(part<QPushButton>(a, "btn_send_top"));
            QCoreApplication::processEvents();
            EXPECT_EQ(a.document().store().size(), objects);
            EXPECT_EQ(part<QComboBox>(a, "reader_combo")->currentIndex(), chosen);
            // The polling keeps its schedule but leaves the client to the worker.
            w.clock.advance(App::READER_POLL_INTERVAL_MS);
            EXPECT_EQ(w.clock.pending(), 1u);
            EXPECT_EQ(w.service.count("list"), lists);
            EXPECT_TRUE(a.sending());
            w.gate.open();
        }
        ASSERT_TRUE(wait_for_send(a));

        EXPECT_TRUE(button_idle(a));
        EXPECT_EQ(w.service.open_cards(), 0u);
        EXPECT_EQ(w.service.open_transactions(), 0u);
        EXPECT_EQ(w.frames_shown.empty() ? QString() : w.frames_shown.back(), c.last_frame);
        const auto errors = w.dialogs->errors();
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(w.frames_shown.size(), 74u);  // 1 to 74; frame 0 leaves the value at 0
            EXPECT_TRUE(std::regex_match(part<QProgressBar>(a, "send_progress")->format().toStdString(),
                                         std::regex(R"(Gesendet an R1 \(\d+,\d s\))")))
                << part<QProgressBar>(a, "send_progress")->format().toStdString();
            // The message stays for its time on the window's clock, then goes.
            w.clock.advance(App::SENT_MESSAGE_MS - 1);
            EXPECT_FALSE(part<QProgressBar>(a, "send_progress")->isHidden());
            w.clock.advance(1);
            EXPECT_TRUE(part<QProgressBar>(a, "send_progress")->isHidden());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(std::regex_match(errors[0].toStdString(), std::regex(c.error))) << errors[0].toStdString();
            EXPECT_TRUE(part<QProgressBar>(a, "send_progress")->isHidden());
        }
        // Unlocked: the same input acts again.
        post_click(part<QPushButton>(a, "btn_add_rect"));
        QCoreApplication::processEvents();
        EXPECT_EQ(a.document().store().size(), objects + 1);
    }
}

TEST(SendWorker, ReaderGoneMidTransferStopsAtItsFrameAndUnlocks)
{
    // The reader is unplugged during the pause after frame 37: the service forgets
    // its card handles.
    FakePcsc* service = nullptr;
    int packets = 0;
    SendWindow w({"R1"}, [&](double seconds) {
        if (seconds == PICKSMART_PACKET_DELAY && ++packets == 37) {
            service->readers.clear();
            service->restart_service();
        }
    });
    service = &w.service;
    w.gate.open();
    send_and_wait(*w.app);
    ASSERT_EQ(w.dialogs->errors().size(), 1u);
    EXPECT_FALSE(w.dialogs->errors()[0].isEmpty());
    ASSERT_FALSE(w.frames_shown.empty());
    EXPECT_EQ(w.frames_shown.back(), "Übertrage 37 von 74");
    EXPECT_EQ(w.service.transmitted.size(), 1u + 37u);
    EXPECT_TRUE(button_idle(*w.app));
    EXPECT_TRUE(part<QProgressBar>(*w.app, "send_progress")->isHidden());
    EXPECT_EQ(w.service.open_cards(), 0u);
}

TEST(SendWorker, TheWindowRunsItsEventsDuringASendWithRealPauses)
{
    SendWindow w({"R1"}, nullptr, true);
    w.gate.open();
    App& a = *w.app;
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    bool fired_while_sending = false;
    QTimer::singleShot(1000, &a, [&] { fired_while_sending = a.sending(); });

    QTest::mouseClick(part<QPushButton>(a, "btn_send_top"), Qt::LeftButton);
    EXPECT_TRUE(a.sending());
    ASSERT_TRUE(wait_for_send(a));
    EXPECT_TRUE(fired_while_sending);
    EXPECT_TRUE(w.dialogs->errors().empty());
    ASSERT_FALSE(w.frames_shown.empty());
    EXPECT_EQ(w.frames_shown.back(), "Übertrage 74 von 74");
    EXPECT_EQ(w.service.transmitted.size(), 75u);
}

TEST(SendWorker, ClosingDuringTheSendWaitsForItsEnd)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "unsaved changes" : "saved");
        SendWindow w({"R1"});
        App& a = *w.app;
        a.show();
        if (modified) a.add_rectangle_object();
        w.dialogs->save_answers = {SaveChoice::Discard};
        a.send_picksmart_ui();
        w.gate.wait_reached();
        EXPECT_FALSE(a.close());
        EXPECT_TRUE(a.isVisible());
        // The unsaved-changes question comes at once, and only once.
        EXPECT_EQ(w.dialogs->of_kind("save_question").size(), modified ? 1u : 0u);
        w.gate.open();
        ASSERT_TRUE(wait_for_send(a));
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(w.dialogs->of_kind("save_question").size(), modified ? 1u : 0u);
        EXPECT_EQ(w.service.transmitted.size(), 75u);
    }
}

}  // namespace
}  // namespace lumeva::test
