// SPDX-License-Identifier: GPL-3.0-or-later
// The templates of the menu beside "Neu": the shipped example layouts, opened
// as new layouts that are saved elsewhere, and the table that comes with them.
#include "app_fixture.h"

#include "app/layout_templates.h"
#include "app/series_dialog.h"
#include "model/file_io.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <fstream>

namespace lumeva::test {
namespace {

const std::filesystem::path EXAMPLES = std::filesystem::path(LUMEVA_RUNTIME_DIR) / "examples";

struct Templates : ShownWindow {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // The entries of the submenu "Neu aus Vorlage" of the menu beside "Laden".
    static QStringList entries(const App& app)
    {
        auto* menu = app.findChild<QMenu*>("template_menu");
        if (!menu) {
            ADD_FAILURE() << "no template menu";
            return {};
        }
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* action : menu->actions()) out << action->text();
        return out;
    }
    void choose(const QString& text)
    {
        entries(a);
        for (QAction* action : a.findChild<QMenu*>("template_menu")->actions())
            if (action->text() == text) return action->trigger();
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
    std::size_t object_count() const { return a.document().store().object_order().size(); }
};

const QString PRICE_TAG = QString::fromUtf8("Preisschild (Artikel, Preis, Streichpreis, EAN-13)");

TEST_F(Templates, TheFileMenuListsTheExamplesByTheirNames)
{
    // The submenu is the file menu's first entry.
    QMenu* file_menu = part<QToolButton>(a, "btn_file_menu")->menu();
    emit file_menu->aboutToShow();
    ASSERT_FALSE(file_menu->actions().isEmpty());
    EXPECT_EQ(file_menu->actions().front()->menu(), a.findChild<QMenu*>("template_menu"));
    EXPECT_EQ(file_menu->actions().front()->text(), "Neu aus Vorlage");

    EXPECT_EQ(entries(a), (QStringList{PRICE_TAG, QString::fromUtf8("Namensschild (Name, Funktion, Firma, QR-Code)"),
                                       QString::fromUtf8("Regaletikett (Lagerplatz, Artikel, QR-Code)")}));

    // Without the examples' folder the menu says so.
    QTemporaryDir empty;
    Harness bare(Harness::all_facilities(), empty.path().toStdString());
    EXPECT_EQ(entries(*bare.app), QStringList{"Keine Vorlagen gefunden"});
}

TEST_F(Templates, ATemplateOpensAsANewLayoutThatIsSavedElsewhere)
{
    const std::string shipped = read_file_text(EXAMPLES / "preisschild.lumeva", 1 << 20);
    choose(PRICE_TAG);
    EXPECT_EQ(object_count(), 6u);
    EXPECT_TRUE(a.document().path().empty());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt – Lumeva by Orvanto"));

    // Speichern asks for a file, proposing the template's name, not its folder.
    h.dialogs->file_answers.push_back(path("meine-preise.lumeva"));
    part<QPushButton>(a, "btn_save_layout")->click();
    const auto saves = h.dialogs->of_kind("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].initial_name, "preisschild.lumeva");
    EXPECT_TRUE(QFile::exists(path("meine-preise.lumeva")));
    EXPECT_EQ(read_file_text(EXAMPLES / "preisschild.lumeva", 1 << 20), shipped);
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("meine-preise.lumeva – Lumeva by Orvanto"));

    // "Neu" forgets the template: a new layout is "layout.lumeva" again (in the
    // folder saved to last).
    part<QPushButton>(a, "btn_new_layout")->click();
    EXPECT_EQ(object_count(), 0u);
    a.add_rectangle_object();
    h.dialogs->file_answers.push_back(std::nullopt);
    part<QPushButton>(a, "btn_save_layout")->click();
    ASSERT_EQ(h.dialogs->of_kind("save").size(), 2u);
    EXPECT_EQ(QFileInfo(h.dialogs->of_kind("save")[1].initial_name).fileName(), "layout.lumeva");
}

TEST_F(Templates, UnsavedChangesAreAskedAboutFirst)
{
    a.add_rectangle_object();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    choose(PRICE_TAG);
    EXPECT_EQ(h.dialogs->of_kind("save_question").size(), 1u);
    EXPECT_EQ(object_count(), 1u);

    h.dialogs->save_answers = {SaveChoice::Discard};
    choose(PRICE_TAG);
    EXPECT_EQ(object_count(), 6u);
    EXPECT_FALSE(a.isWindowModified());
}

TEST_F(Templates, ATemplateThatCannotBeReadKeepsTheOpenLayout)
{
    a.add_rectangle_object();
    std::ofstream(path("kaputt.lumeva").toStdString()) << "{\"format\": \"etwas anderes\"}";
    h.dialogs->save_answers = {SaveChoice::Discard};
    EXPECT_FALSE(a.open_template(path("kaputt.lumeva").toStdString()));
    EXPECT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_EQ(object_count(), 1u);
}

TEST_F(Templates, SerieOffersTheTemplatesTable)
{
    choose(PRICE_TAG);
    // Ja: the table beside the template, without a file dialog.
    h.dialogs->question_answers = {true};
    part<QPushButton>(a, "btn_series")->click();
    const auto questions = h.dialogs->of_kind("question");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, QString::fromUtf8("Die Beispieltabelle „preisschild.csv“ der Vorlage verwenden?\n\n"
                                                   "Nein wählt eine andere Tabelle."));
    EXPECT_TRUE(h.dialogs->of_kind("open").empty());
    auto* series = a.findChild<SeriesDialog*>("series_dialog");
    ASSERT_NE(series, nullptr);
    ASSERT_NE(series->table(), nullptr);
    EXPECT_EQ(series->table()->columns, (std::vector<std::string>{"Artikel", "Menge", "Preis", "Statt", "EAN"}));
    series->close();

    // Nein: the usual file dialog.
    h.dialogs->question_answers = {false};
    h.dialogs->file_answers.push_back(std::nullopt);
    part<QPushButton>(a, "btn_series")->click();
    EXPECT_EQ(h.dialogs->of_kind("open").size(), 1u);

    // A layout loaded from a file offers nothing.
    h.dialogs->file_answers.push_back(path("preise.lumeva"));
    part<QPushButton>(a, "btn_save_layout")->click();
    ASSERT_TRUE(a.open_layout_file(path("preise.lumeva").toStdString()));
    h.dialogs->calls.clear();
    h.dialogs->file_answers.push_back(std::nullopt);
    part<QPushButton>(a, "btn_series")->click();
    EXPECT_TRUE(h.dialogs->of_kind("question").empty());
    EXPECT_EQ(h.dialogs->of_kind("open").size(), 1u);
}

// The folder's own order: the shipped templates first, in the order we give,
// then the others by file name; anything but a .lumeva file is no template.
TEST(LayoutTemplates, KnownFirstThenTheOthersByFileName)
{
    QTemporaryDir folder;
    const std::filesystem::path f = folder.path().toStdString();
    for (const char* name : {"zettel.lumeva", "regaletikett.lumeva", "preisschild.lumeva", "preisschild.csv",
                             "notizen.txt", "anhang.lumeva"})
        std::ofstream(f / name) << "{}";
    std::filesystem::create_directory(f / "ordner.lumeva");

    std::vector<std::string> files;
    QStringList names;
    for (const LayoutTemplate& t : find_layout_templates(f)) {
        files.push_back(t.file.filename().string());
        names << t.name;
    }
    EXPECT_EQ(files, (std::vector<std::string>{"preisschild.lumeva", "regaletikett.lumeva", "anhang.lumeva",
                                               "zettel.lumeva"}));
    EXPECT_EQ(names[2], "anhang");
    EXPECT_EQ(template_table(f / "preisschild.lumeva"), f / "preisschild.csv");
    EXPECT_TRUE(template_table(f / "regaletikett.lumeva").empty());
    EXPECT_TRUE(find_layout_templates(f / "fehlt").empty());
}

}  // namespace
}  // namespace lumeva::test
