// SPDX-License-Identifier: GPL-3.0-or-later
// Working with files as in every editor: saving to the open file, the title, the
// recent files, the folder the dialogs start in, and the file keys.
#include "app_fixture.h"

#include "model/file_io.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace lumeva::test {
namespace {

struct FileWorkflow : ShownWindow {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    void answer(const QString& p) { h.dialogs->file_answers.push_back(p); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    std::string file_text(const QString& p) const { return read_file_text(p.toStdString(), 1 << 20); }
    // The entries of the menu beside "Laden" as it shows them now.
    QStringList menu_entries()
    {
        QMenu* menu = part<QToolButton>(a, "btn_file_menu")->menu();
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) out << action->text();
        return out;
    }
    QAction* menu_entry(const QString& text)
    {
        menu_entries();
        for (QAction* action : part<QToolButton>(a, "btn_file_menu")->menu()->actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }
};

TEST_F(FileWorkflow, SaveWritesTheOpenFileAndSaveAsAsksInItsFolder)
{
    a.add_rectangle_object();
    // The first save asks, proposing the usual name.
    answer(path("preisschild.lumeva"));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs->of_kind("save").size(), 1u);
    EXPECT_EQ(h.dialogs->of_kind("save")[0].initial_name, "layout.lumeva");
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("preisschild.lumeva – Lumeva by Orvanto"));
    const std::string first = file_text(path("preisschild.lumeva"));

    // Later saves write the same file without a dialog.
    click(a, "btn_nudge_right_main");
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("preisschild.lumeva* – Lumeva by Orvanto"));
    h.dialogs->calls.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    click(a, "btn_nudge_right_main");
    click(a, "btn_save_layout");
    EXPECT_TRUE(h.dialogs->calls.empty());
    EXPECT_NE(file_text(path("preisschild.lumeva")), first);
    EXPECT_FALSE(a.isWindowModified());

    // Save as proposes the open file's name in its folder, and then names the new one.
    answer(path("kopie.lumeva"));
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(h.dialogs->of_kind("save").size(), 1u);
    EXPECT_EQ(h.dialogs->of_kind("save")[0].initial_name, QDir(dir.path()).filePath("preisschild.lumeva"));
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("kopie.lumeva – Lumeva by Orvanto"));
    EXPECT_EQ(file_text(path("kopie.lumeva")), file_text(path("preisschild.lumeva")));

    // Cancelled, nothing changes; the menu entry does the same as the key.
    h.dialogs->file_answers.push_back(std::nullopt);
    menu_entry(QString::fromUtf8("Speichern unter … (Strg+Umschalt+S)"))->trigger();
    EXPECT_EQ(h.dialogs->of_kind("save").size(), 2u);
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("kopie.lumeva – Lumeva by Orvanto"));
}

TEST_F(FileWorkflow, NewAndOpenByKeyAskOnlyAboutUnsavedChanges)
{
    a.add_rectangle_object();
    answer(path("a.lumeva"));
    ASSERT_TRUE(a.save_layout());
    h.dialogs->calls.clear();

    // Unchanged: Ctrl+N starts anew at once, Ctrl+O opens the dialog at once.
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(h.dialogs->calls.empty());
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt – Lumeva by Orvanto"));
    answer(path("a.lumeva"));
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs->calls.size(), 1u);
    EXPECT_EQ(h.dialogs->calls[0].kind, "open");
    EXPECT_EQ(a.document().store().size(), 1u);

    // Changed: the three-way question first.
    click(a, "btn_nudge_right_main");
    h.dialogs->calls.clear();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(h.dialogs->calls.size(), 1u);
    EXPECT_EQ(h.dialogs->calls[0].kind, "save_question");
    EXPECT_EQ(a.document().store().size(), 1u);
}

TEST_F(FileWorkflow, TheDialogsStartInTheFolderUsedLast)
{
    QDir(dir.path()).mkpath("bilder");
    const QString picture = QString::fromStdString(write_picture(dir, "bilder/p.png", 20, 10).string());
    answer(picture);
    a.load_image();
    // Every dialog after it starts there: the layout's own and the export.
    answer(path("bilder/l.lumeva"));
    a.save_layout();
    ASSERT_EQ(h.dialogs->of_kind("save").size(), 1u);
    EXPECT_EQ(h.dialogs->of_kind("save")[0].initial_name, QDir(path("bilder")).filePath("layout.lumeva"));
    h.dialogs->file_answers.push_back(std::nullopt);
    a.load_layout();
    EXPECT_EQ(h.dialogs->of_kind("open").back().initial_name, path("bilder"));

    // Remembered for the next window with the same settings.
    Harness next(Harness::all_facilities(), Harness::built_assets(), {},
                 QDir(h.settings_dir.path()).filePath("lumeva.ini"));
    next.dialogs->file_answers.push_back(std::nullopt);
    next.app->load_layout();
    ASSERT_EQ(next.dialogs->of_kind("open").size(), 1u);
    EXPECT_EQ(next.dialogs->of_kind("open")[0].initial_name, path("bilder"));
}

TEST_F(FileWorkflow, RecentFilesNewestFirstAtMostEightAndAVanishedOneLeaves)
{
    EXPECT_EQ(menu_entries(), (QStringList{"Neu aus Vorlage", QString::fromUtf8("Speichern unter … (Strg+Umschalt+S)"),
                                           QString::fromUtf8("Serie mit Nummern 1 bis N …"),
                                           "Keine zuletzt geöffneten Layouts"}));
    for (int i = 0; i < 10; ++i) {
        select_object(a.document(), std::nullopt);
        a.add_rectangle_object();
        answer(path(QStringLiteral("l%1.lumeva").arg(i)));
        ASSERT_TRUE(a.save_layout_as());
    }
    // Opening an older one puts it first, once.
    ASSERT_TRUE(a.open_layout_file(path("l5.lumeva").toStdString()));
    QStringList expected = {"Neu aus Vorlage", QString::fromUtf8("Speichern unter … (Strg+Umschalt+S)"),
                            QString::fromUtf8("Serie mit Nummern 1 bis N …")};
    const QStringList order = {"l5", "l9", "l8", "l7", "l6", "l4", "l3", "l2"};
    for (int i = 0; i < order.size(); ++i) expected << QStringLiteral("&%1  %2.lumeva").arg(i + 1).arg(order[i]);
    expected << "Liste leeren";
    EXPECT_EQ(menu_entries(), expected);

    // An entry opens its file (a changed layout asks first).
    menu_entry("&4  l7.lumeva")->trigger();
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("l7.lumeva – Lumeva by Orvanto"));
    EXPECT_EQ(a.document().store().size(), 8u);

    // A file gone since: named in the box, taken off the list, the layout kept.
    ASSERT_TRUE(QFile::remove(path("l9.lumeva")));
    menu_entry("&3  l9.lumeva")->trigger();
    ASSERT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_TRUE(h.dialogs->errors()[0].contains(QDir::toNativeSeparators(path("l9.lumeva"))));
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("l7.lumeva – Lumeva by Orvanto"));
    EXPECT_FALSE(menu_entries().join('\n').contains("l9.lumeva"));

    // The list outlives the window; "Liste leeren" empties it.
    {
        Harness again(Harness::all_facilities(), Harness::built_assets(), {},
                      QDir(h.settings_dir.path()).filePath("lumeva.ini"));
        QMenu* menu = part<QToolButton>(*again.app, "btn_file_menu")->menu();
        emit menu->aboutToShow();
        EXPECT_GT(menu->actions().size(), 8);
    }
    menu_entry("Liste leeren")->trigger();
    EXPECT_TRUE(menu_entries().contains("Keine zuletzt geöffneten Layouts"));
}

}  // namespace
}  // namespace lumeva::test
