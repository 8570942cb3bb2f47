// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app.h"
#include "app/dialogs.h"
#include "camera/played_camera.h"
#include "tag/fake_pcsc.h"
#include "wait_until.h"

#include "app/canvas_interaction.h"
#include "app/entries.h"
#include "app/preview_canvas.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumeva::test {

// Answers the window's dialogs from queues and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        std::string kind;  // "open", "save", "question", "save_question", "error"
        QString title;
        QString text;
        std::vector<FileFilter> filters;
        QString default_suffix;
        QString initial_name;  // for an open dialog: the folder it starts in
        QWidget* parent = nullptr;  // the window it opens over
    };

    std::deque<std::optional<QString>> file_answers;  // open and save dialogs, in turn
    std::deque<bool> question_answers;
    std::deque<SaveChoice> save_answers;  // Abbrechen when none is left
    std::function<void()> while_asking;   // runs while a yes/no question is open, before its answer
    std::vector<Call> calls;

    std::optional<QString> open_file(QWidget*, const QString& title, const std::vector<FileFilter>& filters,
                                     const QString& folder = {}) override;
    std::optional<QString> save_file(QWidget*, const QString& title, const std::vector<FileFilter>& filters,
                                     const QString& default_suffix, const QString& initial_name) override;
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override;
    SaveChoice ask_save_changes(QWidget*, const QString& title, const QString& text) override;
    void show_error(QWidget*, const QString& title, const QString& text) override;

    std::optional<QString> next_file_answer();
    std::vector<Call> of_kind(const std::string& kind) const;
    std::vector<QString> errors() const;
};

// The window as the tests build it: scripted dialogs, the scripted PC/SC
// service (its pauses recorded, not waited), no polling timer, and the icons of
// the build (or none).
struct Harness {
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    FakePcsc pcsc;  // outlives the window's client
    PlayedCameraFactory cameras;  // none at first: a scan finds no camera
    std::vector<QUrl> opened_urls;
    QTemporaryDir settings_dir;  // the window's settings, never the user's
    std::unique_ptr<App> app;

    // The settings are read from settings_file, or from a fresh file of the harness's own when empty.
    explicit Harness(Facilities facilities = all_facilities(), std::filesystem::path base_dir = built_assets(),
                     std::vector<std::string> readers = {}, QString settings_file = {});
    void set_readers(const std::vector<std::string>& names);
    ~Harness();

    static Facilities all_facilities();
    static std::filesystem::path built_assets();
};

// A test whose window is shown and active, so that focus and keys behave as for
// a user. Suites that need more in SetUp call ShownWindow::SetUp() first.
struct ShownWindow : ::testing::Test {
    Harness h;
    App& a = *h.app;

    void SetUp() override;
};

// The window's control of that object name and class; a missing one fails the
// test and ends it.
template <class W>
W* part(const App& app, const char* name)
{
    W* w = app.findChild<W*>(QString::fromLatin1(name));
    if (!w) {
        ADD_FAILURE() << "no control named " << name;
        throw std::runtime_error(name);
    }
    return w;
}

// A clock of the test's own for the window's timers: a call runs when advance()
// passes its time, in the order of their times.
class ManualClock {
public:
    DelayedCall timer()
    {
        return [this](int delay_ms, std::function<void()> run) { pending_.push_back({now_ + delay_ms, std::move(run)}); };
    }

    void advance(int ms)
    {
        const long end = now_ + ms;
        for (;;) {
            auto next = std::min_element(pending_.begin(), pending_.end(),
                                         [](const auto& x, const auto& y) { return x.first < y.first; });
            if (next == pending_.end() || next->first > end) break;
            now_ = next->first;
            auto run = std::move(next->second);
            pending_.erase(next);
            run();
        }
        now_ = end;
    }

    std::size_t pending() const { return pending_.size(); }

private:
    long now_ = 0;
    std::vector<std::pair<long, std::function<void()>>> pending_;
};

// Processes events until the window's send has ended and its outcome is shown
// (bounded, so a send that never ends fails the test instead of hanging it).
bool wait_for_send(App& app);
// Starts a send and waits for it to end.
void send_and_wait(App& app);

// Changes the window's layout as one command through its document, reported to
// the window's views like any edit (and so one undo step).
void change_layout(App& app, const std::function<void(ObjectStore&)>& edit);
// The same for the selected object (nothing when none is selected).
void change_selected(App& app, const std::function<void(LayoutObject&)>& edit);
// The selected object as the window's layout holds it, or null.
// The preview's mouse handling, as the canvas's events reach it.
inline CanvasInteraction& canvas_interaction(const App& app)
{
    auto* interaction = app.findChild<CanvasInteraction*>(QStringLiteral("canvas_interaction"));
    if (!interaction) throw std::logic_error("the window has no canvas interaction");
    return *interaction;
}

inline const LayoutObject* selected_object(const App& app)
{
    return app.document().store().selected();
}
// Clicks the window's button of that object name.
void click(const App& app, const char* name);

// Presses and releases a key that types text (any characters, also beyond ASCII,
// which QTest's key clicks cannot send) on widget.
void type_key_text(QWidget* widget, const QString& text);

// Makes the window's layout one that cannot be composed at all (six rectangles
// of 6000 × 6000, beyond the composition's pixel budget), as one step whose own
// preview update fails unseen; the next preview update fails.
void make_layout_too_costly(App& app);

// Picture file of the given size with every pixel black.
std::filesystem::path write_picture(const QTemporaryDir& dir, const QString& name, int w, int h,
                                    const char* format = "PNG");

}  // namespace lumeva::test
