// SPDX-License-Identifier: GPL-3.0-or-later
// The series window through the real pcscd to virtual tags laid on one after the other.
#include "app/app.h"
#include "app/series_dialog.h"
#include "app/series_register_box.h"
#include "register/register_db.h"
#include "register/tag_register.h"
#include "model/layout_fields.h"
#include "render/scene.h"
#include "tests/app/app_fixture.h"
#include "tests/tag/pcsc_stack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace lumeva::test {
namespace {

namespace fs = std::filesystem;

// Drives the editor's series window against a pcscd started for each test, with child processes
// playing tags on its first virtual reader. A test lays tags on, opens the window on a CSV table,
// clicks start or update and waits until series_running() turns false. It then compares the
// pictures the tag process wrote with scenes composed from the same table rows. Everything a test
// writes (settings, tables, register, pictures, logs) lies in dir_, so the processes must end
// before that folder is removed. Tags can be laid on only once the daemon runs, and the reader
// must be empty again before the next set follows.
class WindowSeries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, which leaves dir_ empty and the pointers null;
        // TearDown still runs after it.
        if (const std::string reason = pcsc_stack_unavailable_reason(); !reason.empty()) GTEST_SKIP() << reason;
        // mkdtemp replaces the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lumeva-app-series-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        pcscd_ = std::make_unique<Pcscd>(dir_);
        pcscd_->start();
    }

    void TearDown() override
    {
        // The clients go before what they talk to: first the window, then the tags, then the
        // daemon. The folder comes last because the processes write into it.
        app_.reset();
        tags_.reset();
        pcscd_.reset();
        // dir_ is empty when SetUp skipped or mkdtemp failed, and then there is nothing to remove.
        if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    // The window with the real reader clients (pcsc-lite, real pauses).
    App& window()
    {
        // The returned window belongs to app_ and lives until TearDown or the next call. The
        // dialogs are shared with the fixture, so a test can queue file answers and read errors
        // while the window runs.
        AppOptions options;
        options.facilities = Harness::all_facilities();
        options.base_dir = Harness::built_assets();
        options.dialogs = dialogs_;
        options.settings_file = QString::fromStdString((dir_ / "lumeva.ini").string());
        options.poll_readers = false;
        app_ = std::make_unique<App>(std::move(options));
        app_->show();
        return *app_;
    }

    // Matches the pattern "tag-{n}.png" given to the tag process in the first test; n counts tags
    // from 1, not rows.
    fs::path tag_png(int n) const { return dir_ / ("tag-" + std::to_string(n) + ".png"); }

    // Virtual tags laid on the first reader one after the other, their pictures
    // as PREFIX-N.png; waits until the first lies on the reader.
    void lay_on_tags(const std::string& prefix, std::vector<std::string> options)
    {
        // "{n}" is passed on literally and filled in by the tag process, so "update-3.png" is the
        // picture of the third tag laid on. The caller's options follow the common ones.
        std::vector<std::string> argv = {LUMEVA_VIRTUAL_TAG_EXE, "--pause", "1", "--png",
                                         (dir_ / (prefix + "-{n}.png")).string(), "--port",
                                         std::to_string(virtual_reader_port())};
        argv.insert(argv.end(), options.begin(), options.end());
        tags_ = std::make_unique<ChildProcess>(argv, dir_ / (prefix + ".out"));
        // A failed ASSERT returns only from this helper: the test is marked as failed, but its
        // body runs on.
        ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, true)) << read_text(dir_ / (prefix + ".out"));
    }

    // The series window on the table, opened through "Serie…".
    SeriesDialog* open_series(App& a, const fs::path& csv)
    {
        // The answer has to be queued before the click, which asks for the table file. The result
        // is null if no dialog came up, so callers check it.
        dialogs_->file_answers.push_back(QString::fromStdString(csv.string()));
        part<QPushButton>(a, "btn_series")->click();
        return a.findChild<SeriesDialog*>("series_dialog");
    }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
    // Members are destroyed in reverse order, so this order gives the same sequence as TearDown:
    // window, tags, daemon.
    fs::path dir_;
    std::unique_ptr<Pcscd> pcscd_;
    std::unique_ptr<ChildProcess> tags_;
    std::unique_ptr<App> app_;
};

TEST_F(WindowSeries, EachRowReachesItsTagAndATagTakenAwayEarlyGetsItsRowAgain)
{
    // Four tags: the second vanishes at its tenth frame, so its row goes to the third.
    tags_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LUMEVA_VIRTUAL_TAG_EXE, "--tags", "4", "--pause", "1", "--vanish-at", "10",
                                 "--vanish-tag", "2", "--png", (dir_ / "tag-{n}.png").string(), "--log",
                                 (dir_ / "apdus.log").string(), "--port", std::to_string(virtual_reader_port())},
        dir_ / "tag.out");
    ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, true)) << read_text(dir_ / "tag.out");
    App& a = window();
    a.add_textfield();
    change_selected(a, [&](LayoutObject& o) { o.text = "{{Name}}"; });
    a.add_barcode_object();
    change_selected(a, [&](LayoutObject& o) { o.content = "{{Nr}}"; });
    change_selected(a, [&](LayoutObject& o) { o.y = 45; });
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before the window reads it.
    std::ofstream(dir_ / "names.csv") << "Name;Nr\nKäse;A1\nBrot;B22\nÄpfel;C3\n";
    dialogs_->file_answers.push_back(QString::fromStdString((dir_ / "names.csv").string()));
    part<QPushButton>(a, "btn_series")->click();
    auto* d = a.findChild<SeriesDialog*>("series_dialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->chosen_readers().front(), VIRTUAL_READER_0);

    part<QPushButton>(a, "series_start")->click();
    wait_until([&] { return !a.series_running(); }, 90000);
    // Tells a series that is still running after the wait from a finished one, and prints the tag
    // process's output for the first case.
    ASSERT_FALSE(a.series_running()) << read_text(dir_ / "tag.out");
    // The message after << is evaluated only when the check fails, so errors()[0] is never read
    // from an empty list.
    EXPECT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    EXPECT_EQ(part<QLabel>(a, "series_count")->text(), "3 von 3 geschrieben");
    const DataTable& table = *d->table();
    // Index is the row from 0, value the tag from 1. Brot starts on tag 2, which vanishes, and is
    // written again on tag 3; Äpfel then moves on to tag 4.
    const int tag_of_row[] = {1, 3, 4};
    for (std::size_t row = 0; row < 3; ++row) {
        // The expected picture comes from the same fill and compose functions the application
        // offers, so a mismatch points to the transfer or to a row on the wrong tag.
        const RgbImage filled = compose_scene(fill_layout_fields(a.document().store(), table, row));
        EXPECT_EQ(tag_picture_mismatches(tag_png(tag_of_row[row]), filled), 0) << "row " << row + 1;
    }
}

// Three runs share one register file: a series that binds the tags, an update after a price
// change, and an update after a row was exchanged. Each run relies on what the one before it left
// in the register.
TEST_F(WindowSeries, AnUpdateFindsEachTagByItsUidAndWritesOnlyTheStaleOnes)
{
    // A shelf label, saved: the register keeps its file.
    App& a = window();
    a.add_textfield();
    change_selected(a, [&](LayoutObject& o) { o.text = "{{Name}} {{Preis}}"; });
    dialogs_->file_answers.push_back(QString::fromStdString((dir_ / "regal.lumeva").string()));
    ASSERT_TRUE(a.save_layout_as());
    const fs::path csv = dir_ / "preise.csv";
    // The second row has no Regal value, which makes that column unfit as a key, while each EAN
    // occurs once.
    std::ofstream(csv) << "EAN;Name;Preis;Regal\n4001;Käse;2,99;K1\n4002;Brot;1,49;\n4003;Milch;0,99;K1\n";
    const std::string register_file = (dir_ / "register.sqlite").string();

    // The series binds each tag to the EAN of its row.
    lay_on_tags("series", {"--tags", "3", "--uid", "04A000"});
    // The three tags count up from the given UID: 04A000, 04A001, 04A002. Row 0 therefore ends up
    // on 04A000, as checked below.
    SeriesDialog* d = open_series(a, csv);
    ASSERT_NE(d, nullptr);
    // Both pointers are used again after the window is opened anew, so the test relies on these
    // widgets staying alive between openings.
    auto* key = part<QComboBox>(a, "series_key_combo");
    auto* update = part<QPushButton>(a, "series_update");
    // A column with a gap cannot key the rows, and the window says why.
    key->setCurrentIndex(key->findText("Regal"));
    EXPECT_FALSE(update->isEnabled());
    EXPECT_EQ(part<QLabel>(a, "series_key_hint")->text(),
              "„Regal“ taugt nicht als Schlüssel: Zeile 2 hat keinen Schlüssel in der Spalte „Regal“");
    key->setCurrentIndex(key->findText("EAN"));
    EXPECT_TRUE(update->isEnabled());
    part<QLineEdit>(a, "series_register_place")->setText(QString::fromStdString(register_file));
    part<QPushButton>(a, "series_start")->click();
    wait_until([&] { return !a.series_running(); }, 60000);
    ASSERT_FALSE(a.series_running()) << read_text(dir_ / "series.out");
    ASSERT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(d->rows().tag_text(row), QString("04A00%1").arg(row)) << row;
    // The old set must have ended and the reader must be empty; otherwise the next lay_on_tags
    // could take a leftover card for its first tag.
    ASSERT_EQ(tags_->wait(10), std::optional<int>(0));
    ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, false));

    // Bread gets cheaper. The window opened again knows the key column; the
    // update shows what the register knows before the first tag.
    std::ofstream(csv) << "EAN;Name;Preis;Regal\n4001;Käse;2,99;K1\n4002;Brot;1,29;\n4003;Milch;0,99;K1\n";
    d = open_series(a, csv);
    EXPECT_EQ(key->currentText(), "EAN");
    // Laid on in another order with a stranger first; each tag goes away once idle.
    lay_on_tags("update", {"--tags", "3", "--uid-list", "0BAD01,04A002,04A001", "--take-idle", "2"});
    update->click();
    ASSERT_TRUE(a.series_running());
    // Read before the wait, so these states come from the register and the table, not from a tag:
    // only Brot's price differs from what was written.
    EXPECT_EQ(d->rows().status_text(1), "veraltet");
    EXPECT_EQ(d->rows().state(0), SeriesRowState::current);
    wait_until([&] { return !a.series_running(); }, 60000);
    ASSERT_FALSE(a.series_running()) << read_text(dir_ / "update.out");
    EXPECT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    EXPECT_TRUE(d->rows().status_text(1).startsWith("geschrieben (Tag 04A001, " + QString::fromStdString(VIRTUAL_READER_0)))
        << d->rows().status_text(1).toStdString();
    EXPECT_EQ(d->rows().status_text(2), "aktuell, nicht geschrieben");
    ASSERT_EQ(d->tag_notes().size(), 1);
    EXPECT_EQ(d->tag_notes()[0], "Tag 0BAD01 (" + QString::fromStdString(VIRTUAL_READER_0) +
                                     "): unbekannt („Neue Tags binden“ bindet ihn an die nächste freie Zeile)");
    const QString summary = part<QLabel>(a, "series_count")->text();
    // The three tags laid on are counted: 04A001 written, 04A002 current, 0BAD01 skipped. Käse's
    // tag never appears, yet nothing stays stale because its row did not change.
    EXPECT_TRUE(summary.contains("1 geschrieben, 1 aktuell, 1 übersprungen, 0 fehlgeschlagen.")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Noch veraltet: 0 Tags.")) << summary.toStdString();

    // Only bread's tag got a picture, its row's new one.
    const DataTable table = read_data_table(csv);
    EXPECT_EQ(tag_picture_mismatches(dir_ / "update-3.png", compose_scene(fill_layout_fields(a.document().store(), table, 1))), 0);
    EXPECT_FALSE(fs::exists(dir_ / "update-2.png"));
    {
        // The inner scope closes this register handle before the next update works on the same
        // file. Three entries come from the series and one from the update, two of the four for
        // 04A001.
        TagRegister reg(open_sqlite_db(register_file));
        EXPECT_EQ(reg.history().size(), 4u);
        EXPECT_EQ(reg.history("04A001").size(), 2u);
    }

    // Milk leaves the shelf, tea comes: with "Neue Tags binden" the stranger gets
    // tea's row, and milk's tag is named.
    ASSERT_EQ(tags_->wait(10), std::optional<int>(0));
    ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, false));
    std::ofstream(csv) << "EAN;Name;Preis;Regal\n4001;Käse;2,99;K1\n4002;Brot;1,29;\n4004;Tee;3,49;T1\n";
    d = open_series(a, csv);
    part<QCheckBox>(a, "series_bind_new")->setChecked(true);
    // Tag 1 is milk's, whose key 4003 has left the table, so bind-1.png must not appear. Tag 2 is
    // the stranger, whose picture is bind-2.png.
    lay_on_tags("bind", {"--tags", "2", "--uid-list", "04A002,0BAD01", "--take-idle", "2"});
    update->click();
    wait_until([&] { return !a.series_running(); }, 60000);
    ASSERT_FALSE(a.series_running()) << read_text(dir_ / "bind.out");
    EXPECT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    EXPECT_EQ(d->tag_notes(), QStringList{"Tag 04A002 (" + QString::fromStdString(VIRTUAL_READER_0) +
                                          "): Zeile 4003 fehlt in der Tabelle"});
    EXPECT_EQ(d->rows().tag_text(2), "0BAD01");
    EXPECT_TRUE(d->rows().status_text(2).startsWith("geschrieben (Tag 0BAD01, ")) << d->rows().status_text(2).toStdString();
    const QString bound = part<QLabel>(a, "series_count")->text();
    // Tea's row took the stranger, so no row is left without a tag; the one tag showing a missing
    // row is 04A002.
    EXPECT_TRUE(bound.contains("Noch veraltet: 0 Tags; 1 Tag zeigt eine Zeile, die in der Tabelle fehlt; 0 Zeilen ohne Tag."))
        << bound.toStdString();
    const DataTable with_tea = read_data_table(csv);
    EXPECT_EQ(tag_picture_mismatches(dir_ / "bind-2.png",
                                     compose_scene(fill_layout_fields(a.document().store(), with_tea, 2))),
              0);
    EXPECT_FALSE(fs::exists(dir_ / "bind-1.png"));
    TagRegister reg(open_sqlite_db(register_file));
    ASSERT_TRUE(reg.lookup("0BAD01"));
    // The register keeps the key value of the row and not its position, so a binding survives a
    // reordered table.
    EXPECT_EQ(reg.lookup("0BAD01")->row_key, "4004");
}

}  // namespace
}  // namespace lumeva::test
