// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include <utility>

#include "camera/camera_environment.h"

#include <QApplication>
#include <QTest>
#include <QImage>
#include <QKeyEvent>

namespace lumeva::test {

// Open and save dialogs draw from this one queue, so a test must queue its answers in the order
// the dialogs appear. A queued nullopt plays a cancelled dialog, and so does an empty queue.
std::optional<QString> ScriptedDialogs::next_file_answer()
{
    if (file_answers.empty()) return std::nullopt;
    const bool has = file_answers.front().has_value();
    // The value is copied out before pop_front destroys the element it came from.
    const QString value = has ? *file_answers.front() : QString();
    file_answers.pop_front();
    if (!has) return std::nullopt;
    return value;
}

std::optional<QString> ScriptedDialogs::open_file(QWidget*, const QString& title,
                                                  const std::vector<FileFilter>& filters, const QString& folder)
{
    calls.push_back({"open", title, {}, filters, {}, folder});
    return next_file_answer();
}

std::optional<QString> ScriptedDialogs::save_file(QWidget*, const QString& title,
                                                  const std::vector<FileFilter>& filters,
                                                  const QString& default_suffix, const QString& initial_name)
{
    calls.push_back({"save", title, {}, filters, default_suffix, initial_name});
    return next_file_answer();
}

bool ScriptedDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    // The call is recorded before while_asking runs, so the hook already finds this question in
    // calls.
    calls.push_back({"question", title, text, {}, {}, {}, parent});
    // The hook is taken out before it runs, so it runs once: a question asked from inside it
    // doesn't start it again. The answer is looked up only afterwards, so the hook can still queue
    // it.
    if (while_asking) std::exchange(while_asking, {})();
    // An unscripted question is answered with no.
    if (question_answers.empty()) return false;
    const bool a = question_answers.front();
    question_answers.pop_front();
    return a;
}

SaveChoice ScriptedDialogs::ask_save_changes(QWidget*, const QString& title, const QString& text)
{
    calls.push_back({"save_question", title, text, {}, {}, {}});
    if (save_answers.empty()) return SaveChoice::Cancel;
    const SaveChoice a = save_answers.front();
    save_answers.pop_front();
    return a;
}

void ScriptedDialogs::show_error(QWidget* parent, const QString& title, const QString& text)
{
    calls.push_back({"error", title, text, {}, {}, {}, parent});
}

// Gives copies in the order of the calls and leaves the record as it is. A test that wants to
// count afresh has to clear calls itself.
std::vector<ScriptedDialogs::Call> ScriptedDialogs::of_kind(const std::string& kind) const
{
    std::vector<Call> out;
    for (const auto& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::vector<QString> ScriptedDialogs::errors() const
{
    std::vector<QString> out;
    for (const auto& c : calls) {
        if (c.kind != "error") continue;
        // Checks the German title along the way, so tests of the English window read their errors
        // through of_kind("error") instead.
        EXPECT_EQ(c.title, "Fehler");
        out.push_back(c.text);
    }
    return out;
}

Facilities Harness::all_facilities()
{
    Facilities f;
#ifdef LUMEVA_HAVE_QTSVG
    f.svg = true;
#endif
    f.qr_encoder = true;
    f.barcode_encoder = true;
    // The cameras are played ones (none unless a test adds them), so the camera
    // facilities are on wherever this build has the libraries.
    f.camera = camera_library_available();
    f.barcode_decoder = barcode_decoder_available();
    return f;
}

std::filesystem::path Harness::built_assets()
{
    return LUMEVA_RUNTIME_DIR;
}

Harness::Harness(Facilities facilities, std::filesystem::path base_dir, std::vector<std::string> readers,
                 QString settings_file)
{
    // The readers are in place before the App is built, so its first look at the service can
    // already find them.
    set_readers(readers);
    AppOptions options;
    options.facilities = facilities;
    options.base_dir = std::move(base_dir);
    options.dialogs = dialogs;
    // The callbacks keep a pointer to this harness and its pcsc. That holds because app is the
    // last member declared and so the first destroyed.
    options.pcsc_api = [this] { return pcsc.make_api(); };
    options.pcsc_sleeper = pcsc.sleeper();
    options.series_pcsc_api = [this] { return pcsc.make_api(); };
    options.open_url = [this](const QUrl& url) { opened_urls.push_back(url); };
    // Without polling, a test that changes the readers or the service later has to call refresh()
    // on the window itself.
    options.poll_readers = false;
    options.cameras = &cameras;
    // settings_dir is a new directory for each harness, so no settings carry over from one test to
    // the next.
    options.settings_file = settings_file.isEmpty() ? settings_dir.filePath("lumeva.ini") : settings_file;
    app = std::make_unique<App>(std::move(options));
}

Harness::~Harness() = default;

void ShownWindow::SetUp()
{
    a.show();
    a.activateWindow();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an inactive
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
}

// Replaces the whole list. Each reader gets just its name, and its other fields keep their
// defaults.
void Harness::set_readers(const std::vector<std::string>& names)
{
    pcsc.readers.clear();
    for (const auto& n : names) pcsc.readers.push_back({n});
}

bool wait_for_send(App& app)
{
    // Waits at most 60000 ms, one minute. The expectation below isn't fatal, so the caller still
    // gets the result and can stop the test with ASSERT_TRUE.
    const bool ended = wait_until([&] { return !app.sending(); }, 60000);
    EXPECT_TRUE(ended) << "the send did not end";
    return ended;
}

// Drops the result of the wait: after a timeout the failure is recorded, but the calling test goes
// on.
void send_and_wait(App& app)
{
    app.send_picksmart_ui();
    wait_for_send(app);
}

void type_key_text(QWidget* widget, const QString& text)
{
    // Key code 0 leaves the text as the only content of the event. sendEvent delivers at once and
    // takes no ownership, so both events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void change_layout(App& app, const std::function<void(ObjectStore&)>& edit)
{
    app.document().apply(edit);
}

void change_selected(App& app, const std::function<void(LayoutObject&)>& edit)
{
    // With nothing selected edit isn't called, but the document still gets its apply().
    change_layout(app, [&](ObjectStore& s) {
        if (LayoutObject* obj = s.selected()) edit(*obj);
    });
}

void click(const App& app, const char* name)
{
    // As with a user's click, a disabled button ignores click(), so a test sees no effect then.
    part<QPushButton>(app, name)->click();
}

void make_layout_too_costly(App& app)
{
    try {
        change_layout(app, [](ObjectStore& s) {
            // Together these are 6 × 6000 × 6000 = 216 million pixels.
            for (int i = 0; i < 6; ++i) {
                LayoutObject rect;
                rect.type = ObjectKind::rect;
                rect.x = 0;
                rect.y = 0;
                rect.width = 6000;
                rect.height = 6000;
                s.add_front(rect);
            }
        });
    } catch (const std::exception&) {
        // The preview of this very change fails; the test is about the next one.
    }
}

std::filesystem::path write_picture(const QTemporaryDir& dir, const QString& name, int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is what makes the picture's content
    // certain.
    img.fill(Qt::black);
    const QString path = dir.filePath(name);
    // The format argument picks the encoder, whatever suffix the name has. A test can so write a
    // file whose name and content disagree.
    img.save(path, format);
    return path.toStdString();
}

}  // namespace lumeva::test
