// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include "app/dialogs.h"
#include "model/language.h"
#include "model/translate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTimer>

#include <map>

namespace lumeva::test {
namespace {

// Every control's tooltip by object name.
// Of the whole window, its panels made.
std::map<QString, QString> _tooltips(App& app)
{
    // Panels that haven't been made have no child widgets yet, and their tooltips would be absent
    // from the map.
    app.build_panels();
    std::map<QString, QString> out;
    for (const QWidget* w : app.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->toolTip().isEmpty()) out[w->objectName()] = w->toolTip();
    return out;
}

// The loaded catalogues act on the whole process, so a test calls this before it builds the window
// whose texts it checks.
Language _english()
{
    return load_translations(LUMEVA_RUNTIME_DIR);
}

// Runs before anything is loaded in its process (ctest starts one per test).
TEST(EnglishWindow, MissingCataloguesLeaveTheTextsGerman)
{
    EXPECT_EQ(system_language(), Language::English);
    // The system language is English here, yet the result is German: it tells which language the
    // texts are really in. Both ways of translating then hand back the source text.
    EXPECT_EQ(load_translations("/nonexistent-lumeva-dir/bin"), Language::German);
    EXPECT_EQ(tr_text("lumeva::App", "Fehler"), "Fehler");
    EXPECT_EQ(QCoreApplication::translate("lumeva::App", "Fehler"), "Fehler");
}

TEST(EnglishWindow, EveryTooltipOfTheWindowIsTranslated)
{
    std::map<QString, QString> german;
    {
        // The German window has to be built and read before _english() loads the catalogues. The
        // block also destroys it before the English one is made.
        Harness h;
        german = _tooltips(*h.app);
    }
    ASSERT_EQ(_english(), Language::English);
    Harness h;
    const std::map<QString, QString> english = _tooltips(*h.app);
    ASSERT_EQ(english.size(), german.size());
    // Guards the loop below, which would pass without checking anything if the map were empty.
    ASSERT_GT(english.size(), 30u);
    for (const auto& [name, text] : english) EXPECT_NE(text, german[name]) << name.toStdString();
    EXPECT_EQ(english.at("btn_new_layout"), "New layout (Ctrl+N)");
    EXPECT_EQ(english.at("btn_undo"), "Undo (Ctrl+Z)");
    EXPECT_EQ(english.at("btn_bold"), "Bold (off)");
    EXPECT_EQ(english.at("btn_text_background"), "Change background (now: transparent)");
}

TEST(EnglishWindow, MessagesAndTheirTitlesAreEnglish)
{
    ASSERT_EQ(_english(), Language::English);
    Harness h;
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.lumeva");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ not a layout");
    }
    h.app->add_textfield();  // unsaved: loading asks first
    // The answers must be queued before load_layout(), which asks its questions while it runs.
    // Discard lets the load go on to the open dialog, that dialog returns the broken file, and
    // reading it leads to the error.
    h.dialogs->save_answers = {SaveChoice::Discard};
    h.dialogs->file_answers = {broken};
    h.app->load_layout();
    const auto questions = h.dialogs->of_kind("save_question");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Load");
    EXPECT_EQ(questions[0].text, "Save changes?");
    const auto opened = h.dialogs->of_kind("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Load layout");
    EXPECT_EQ(opened[0].filters.back().name, "All files");
    const auto errors = h.dialogs->of_kind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Error");
    // Just the start of the message is compared. fromUtf8 is there for the curly quotation mark,
    // which isn't ASCII.
    EXPECT_TRUE(errors[0].text.startsWith(QString::fromUtf8("Could not load “"))) << errors[0].text.toStdString();
}

// The toolkit's own message box: its buttons carry our English words.
TEST(EnglishWindow, TheMessageBoxButtonsAreEnglish)
{
    ASSERT_EQ(_english(), Language::English);
    QStringList buttons;
    // ask_save_changes blocks until the box is closed, so the timer is set first. It fires inside
    // the box's own event loop, where the box is the active modal widget. The click on Cancel then
    // ends that loop and gives the result expected below.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.ask_save_changes(nullptr, "Quit", "Save changes?"), SaveChoice::Cancel);
    // The order of the buttons depends on the platform's style, so they are sorted before the
    // comparison.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "Discard", "Save"}));
}

// The send's messages in English: our words for the PC/SC failure, the empty
// reader row's reason, and the seconds with a point.
TEST(EnglishWindow, SendMessagesAndTheirNumbersAreEnglish)
{
    ASSERT_EQ(_english(), Language::English);
    Harness h(Harness::all_facilities(), Harness::built_assets(), {"R1"});
    App& a = *h.app;
    send_and_wait(a);
    const QString sent = a.findChild<QProgressBar*>("send_progress")->format();
    // The pattern wants a point and exactly one decimal: "3.7 s" matches, "3,7 s" and "3.70 s" do
    // not.
    EXPECT_TRUE(QRegularExpression(R"(^Sent to R1 \(\d+\.\d s\)$)").match(sent).hasMatch()) << sent.toStdString();

    // The same window sends again, now without a tag. That one error is found in all afterwards
    // also shows that the first send reported none.
    h.pcsc.readers[0].card_present = false;
    send_and_wait(a);
    // Read through of_kind because errors() expects the title "Fehler".
    const auto errors = h.dialogs->of_kind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Error");
    EXPECT_EQ(errors[0].text, "Not connected: No tag on the reader (No smart card inserted, 0x8010000C)");

    h.pcsc.stop_service();
    // The harness doesn't poll, so the window learns of the stopped service through this call.
    a.refresh();
    EXPECT_EQ(a.findChild<QComboBox*>("reader_combo")->placeholderText(), "The PC/SC service is not running (pcscd)");
}

}  // namespace
}  // namespace lumeva::test
