// SPDX-License-Identifier: GPL-3.0-or-later
// The series window: the table from a CSV, the preview filled with the current
// row, and series written on the scripted PC/SC service with tags laid on and
// taken off by the test.
#include "app_fixture.h"
#include "test_pictures.h"

#include "app/series_dialog.h"
#include "app/series_register_box.h"
#include "app/series_run.h"
#include "register/register_db.h"
#include "register/register_place.h"
#include "register/tag_register.h"
#include "model/layout_fields.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "tag/picksmart.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumeva::test {
namespace {

const std::string READER = "Virtual PCD 00 00";

// The window with a text "{{Name}}" and a QR code "{{Code}}", and a CSV file to open.
struct SeriesWindow : ::testing::Test {
    Harness h{Harness::all_facilities(), Harness::built_assets(), {READER}};
    App& a = *h.app;
    QTemporaryDir dir;
    std::string text_id;

    SeriesWindow()
    {
        a.add_textfield();
        text_id = a.document().store().selected_object_id().value();
        change_selected(a, [&](LayoutObject& o) { o.text = "Name: {{Name}}"; });
        a.add_qr_object();
        change_selected(a, [&](LayoutObject& o) { o.content = "{{Code}}"; });
        change_selected(a, [&](LayoutObject& o) { o.x = 200; });
    }

    QString write_csv(const char* text, const char* name = "data.csv")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // "Serie…" with the file chosen in its dialog; the series window, or null.
    SeriesDialog* open(const QString& path)
    {
        h.dialogs->file_answers.push_back(path);
        part<QPushButton>(a, "btn_series")->click();
        return a.findChild<SeriesDialog*>("series_dialog");
    }

    SeriesDialog* open_three_rows()
    {
        return open(write_csv("Name;Code\nAnna;A-1\nBernd;B-2\nClara;C-3\n"));
    }

    QString count_text() { return part<QLabel>(a, "series_count")->text(); }
    QString status_of(SeriesDialog* d, std::size_t row) { return d->rows().status_text(row); }
};

// What the tag receives: each complete transfer (the header frame, then the
// picture in 74 frames) as the picture's bytes, in the order sent.
std::vector<std::vector<std::uint8_t>> received_pictures(const FakePcsc& service)
{
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::uint8_t> current;
    bool in_transfer = false;
    const std::string header(PICKSMART_HEADER);
    auto finish = [&] {
        if (in_transfer && current.size() == PICKSMART_IMAGE_BYTES) pictures.push_back(current);
        current.clear();
    };
    for (const auto& apdu : service.transmitted) {
        if (apdu.size() != 5 + PICKSMART_FRAME_BYTES) continue;
        const std::string start(apdu.begin() + 8, apdu.begin() + 8 + static_cast<long>(header.size()));
        if (start == header) {
            finish();
            in_transfer = true;
            continue;
        }
        current.insert(current.end(), apdu.begin() + 8, apdu.end());
    }
    finish();
    return pictures;
}

std::vector<std::uint8_t> row_bitmap(const App& a, const DataTable& table, std::size_t row)
{
    return image_to_dmn_bytes(compose_scene(fill_layout_fields(a.document().store(), table, row)));
}

QString bar_text(const App& a, const std::string& reader = READER)
{
    auto* bar = a.findChild<QProgressBar*>(QString::fromStdString("series_bar " + reader));
    return bar ? bar->format() : QString();
}

// Plays the user at the reader while the series runs: takes each written (or
// failed) tag away once the reader waits for that, and lays a fresh one on once
// it waits for a tag, up to `tags` fresh ones; `on_event` may end the series.
// False when the series did not end in time.
// With several readers, each gets the next fresh tag in turn.
struct TagHand {
    FakePcsc& service;
    std::vector<std::string> readers = {READER};
    std::map<std::string, bool> present = {};  // every reader starts with a tag on it

    bool play(App& a, int tags, const std::function<void()>& on_event = {})
    {
        return play(a, [&] { return a.series_running(); }, tags, on_event);
    }

    // The same for a series that runs while running() says so.
    bool play(App& a, const std::function<bool()>& running, int tags, const std::function<void()>& on_event = {})
    {
        return wait_until([&] {
            if (!running()) return true;
            for (const auto& reader : readers) {
                const QString text = bar_text(a, reader);
                const bool on = present.try_emplace(reader, true).first->second;
                if (on && text.endsWith("Tag abnehmen")) {
                    service.remove_card(reader);
                    present[reader] = false;
                } else if (!on && tags > 0 && text.endsWith("Tag auflegen")) {
                    service.present_card(reader);
                    present[reader] = true;
                    --tags;
                }
            }
            if (on_event) on_event();
            return !running();
        });
    }
};

TEST_F(SeriesWindow, ChoosingACsvFillsTheTable)
{
    SeriesDialog* d = open(write_csv("\xEF\xBB\xBFName,Code,Preis\nAnna,A-1,\"1,50\"\nBernd,B-2,2\n"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    auto* view = part<QTableView>(a, "series_table");
    const QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 5);  // the status, the tag's UID, then the table's columns
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Status");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Tag");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Preis");
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "1");  // rows counted as users count them
    EXPECT_EQ(model->index(0, 4).data().toString(), "1,50");
    EXPECT_EQ(model->index(1, 2).data().toString(), "Bernd");
    EXPECT_EQ(d->current_row(), 0);
    EXPECT_EQ(count_text(), "0 von 2 geschrieben");
    EXPECT_EQ(part<QLabel>(a, "series_file")->text(), "data.csv: 2 Zeilen");
    // The file dialog offered CSV files first.
    const auto opened = h.dialogs->of_kind("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].filters.at(0).patterns.contains("*.csv"));
}

TEST_F(SeriesWindow, BadTablesAreRefusedWithTheirMessage)
{
    const struct {
        const char* csv;
        const char* says;
    } cases[] = {
        {"Name;Code\nAnna;A-1\nBernd\n", "3"},  // the line of the short row
        {"Name;Code\n", ""},                   // no data row
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        h.dialogs->calls.clear();
        EXPECT_EQ(open(write_csv(c.csv, "bad.csv")), nullptr);
        const auto errors = h.dialogs->errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].startsWith("Die Tabelle konnte nicht gelesen werden: ")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(c.says));
    }
    // A missing file too; the window goes on as before.
    h.dialogs->calls.clear();
    EXPECT_EQ(open(dir.filePath("missing.csv")), nullptr);
    EXPECT_EQ(h.dialogs->errors().size(), 1u);
    a.add_rectangle_object();
    EXPECT_EQ(a.document().store().size(), 3u);
}

TEST_F(SeriesWindow, ThePreviewShowsTheCurrentRowFilledUntilTheWindowCloses)
{
    const QImage plain = a.preview().photo();
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    const DataTable& table = *d->table();
    // The preview of a window whose layout is the filled one, for each row.
    auto filled_preview = [&](std::size_t row) {
        Harness other;
        other.app->document().reset(fill_layout_fields(a.document().store(), table, row));
        return other.app->preview().photo();
    };
    EXPECT_EQ(a.preview().photo(), filled_preview(0));
    EXPECT_NE(a.preview().photo(), plain);
    // Selecting a row in the table makes it current.
    auto* view = part<QTableView>(a, "series_table");
    view->selectRow(2);
    EXPECT_EQ(d->current_row(), 2);
    EXPECT_EQ(a.preview().photo(), filled_preview(2));
    // What a send or an export would take is the picture shown.
    EXPECT_EQ(a.preview().current().px, compose_scene(fill_layout_fields(a.document().store(), table, 2)).px);

    // Editing goes on: the edit is shown filled, in the layout it stays as typed.
    change_layout(a, [&](ObjectStore& s) { s.get_object(text_id)->text = "Hallo {{Name}}"; });
    EXPECT_EQ(a.preview().photo(), filled_preview(2));
    EXPECT_EQ(a.document().store().get_object(text_id)->text, "Hallo {{Name}}");

    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(a.preview().current().px, compose_scene(a.document().store()).px);
    change_layout(a, [&](ObjectStore& s) { s.get_object(text_id)->text = "Name: {{Name}}"; });
    EXPECT_EQ(a.preview().photo(), plain);
}

TEST_F(SeriesWindow, AFieldWithoutColumnIsReportedBeforeAnyWrite)
{
    SeriesDialog* d = open(write_csv("Name;Preis\nAnna;1\n"));
    ASSERT_NE(d, nullptr);
    // The preview fills what has a column; the window names what has none …
    EXPECT_EQ(d->message(), QString::fromUtf8("Ohne Spalte in der Tabelle, nicht ausgefüllt: {{Code}}"));
    ObjectStore partly = a.document().store();
    partly.get_object(text_id)->text = "Name: Anna";
    EXPECT_EQ(a.preview().current().px, compose_scene(partly).px);
    // … and Start says it again, with nothing sent.
    part<QPushButton>(a, "series_start")->click();
    EXPECT_FALSE(a.series_running());
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains("Code")) << errors[0].toStdString();
    EXPECT_EQ(h.dialogs->of_kind("error")[0].parent, d);  // over the series window, not the editor
    EXPECT_EQ(h.pcsc.count("connect " + READER), 0u);
    EXPECT_TRUE(h.pcsc.transmitted.empty());
    EXPECT_EQ(status_of(d, 0), "");
}

// Start with no reader says whether the PC/SC service runs at all.
TEST_F(SeriesWindow, StartWithoutAReaderSaysWhy)
{
    ASSERT_NE(open_three_rows(), nullptr);
    h.pcsc.stop_service();
    a.refresh();
    part<QPushButton>(a, "series_start")->click();
    h.pcsc.service_running = true;
    h.pcsc.readers.clear();
    a.refresh();
    part<QPushButton>(a, "series_start")->click();
    EXPECT_FALSE(a.series_running());
    EXPECT_EQ(h.dialogs->errors(), (std::vector<QString>{"Der PC/SC-Dienst läuft nicht (pcscd)", "Kein Reader gefunden"}));
    EXPECT_TRUE(h.pcsc.transmitted.empty());
}

TEST_F(SeriesWindow, ASeriesWritesEachRowOnceInOrder)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(a.series_running());
    // The layout and the send are locked meanwhile: every tag gets the layout of the start.
    EXPECT_FALSE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(a, "series_start")->isEnabled());
    QTest::mouseClick(part<QPushButton>(a, "btn_add_rect"), Qt::LeftButton);
    QTest::keyClick(&a, Qt::Key_Delete);
    EXPECT_EQ(a.document().store().size(), 2u);
    ASSERT_TRUE(hand.play(a, 2));

    const DataTable& table = *d->table();
    const auto pictures = received_pictures(h.pcsc);
    ASSERT_EQ(pictures.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(pictures[row], row_bitmap(a, table, row)) << "row " << row + 1;
        EXPECT_TRUE(status_of(d, row).startsWith("geschrieben (" + QString::fromStdString(READER)))
            << status_of(d, row).toStdString();
    }
    EXPECT_EQ(count_text(), "3 von 3 geschrieben");
    EXPECT_TRUE(h.dialogs->errors().empty());
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    // Start again: nothing is left to write.
    part<QPushButton>(a, "series_start")->click();
    EXPECT_FALSE(a.series_running());
    EXPECT_EQ(received_pictures(h.pcsc).size(), 3u);
}

TEST_F(SeriesWindow, AWrittenRowNamesTheUidOfItsTag)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    h.pcsc.uids[READER] = {0x04, 0xA1, 0xB2};
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 2));
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(status_of(d, row).startsWith("geschrieben (Tag 04A1B2, " + QString::fromStdString(READER) + ", "))
            << status_of(d, row).toStdString();
        // In a column of its own, whole however wide the status is.
        EXPECT_EQ(part<QTableView>(a, "series_table")->model()->index(static_cast<int>(row), 1).data().toString(),
                  "04A1B2");
    }
}

TEST_F(SeriesWindow, EachRowIsDrawnOnceForItsCheckAndItsTag)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    std::map<std::size_t, int> drawn;  // row → times drawn
    bool ended = false;
    SeriesRun run(d, [&](const QString&) { ended = true; });
    SeriesRun::Job job;
    job.readers = {READER};
    job.rows = {0, 1, 2};
    job.bitmap = [&](std::size_t row, bool) {
        ++drawn[row];
        return std::vector<std::uint8_t>(TAG_BITMAP_BYTES, static_cast<std::uint8_t>(row));
    };
    job.api = [this] { return h.pcsc.make_api(); };
    job.sleeper = h.pcsc.sleeper();
    d->series_started(job.rows);
    run.start(std::move(job));
    TagHand hand{h.pcsc};
    ASSERT_TRUE(hand.play(a, [&] { return !ended; }, 2));
    EXPECT_EQ(drawn, (std::map<std::size_t, int>{{0, 1}, {1, 1}, {2, 1}}));
    const auto pictures = received_pictures(h.pcsc);
    ASSERT_EQ(pictures.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(pictures[row], std::vector<std::uint8_t>(TAG_BITMAP_BYTES, static_cast<std::uint8_t>(row)));
}

TEST_F(SeriesWindow, AllReadersWriteEveryRowExactlyOnce)
{
    const std::string second = "Virtual PCD 00 01";
    h.set_readers({READER, second});
    a.refresh();
    part<QComboBox>(a, "reader_combo")->setCurrentIndex(1);
    SeriesDialog* d = open(write_csv("Name;Code\nAnna;A-1\nBernd;B-2\nClara;C-3\nDora;D-4\nEmil;E-5\n"));
    ASSERT_NE(d, nullptr);
    auto* combo = part<QComboBox>(a, "series_reader_combo");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText().toStdString(), second);  // the editor's reader at first
    EXPECT_EQ(combo->itemText(2), "Alle Reader");
    combo->setCurrentIndex(2);
    EXPECT_EQ(d->chosen_readers(), (std::vector<std::string>{READER, second}));
    TagHand hand{h.pcsc, {READER, second}};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 3));

    // Five transfers went out (the two readers' frames interleave in the
    // service's record), and every row is written, on either reader.
    std::size_t headers = 0;
    const std::vector<std::uint8_t> header = frame_apdu(picksmart_frame(
        std::vector<std::uint8_t>(PICKSMART_HEADER.begin(), PICKSMART_HEADER.end())));
    for (const auto& apdu : h.pcsc.transmitted) headers += apdu == header;
    EXPECT_EQ(headers, 5u);
    EXPECT_EQ(h.pcsc.transmitted.size(), 5u * (1 + PICKSMART_IMAGE_FRAMES));
    std::set<QString> writers;
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(d->rows().state(row), SeriesRowState::written) << row;
        writers.insert(status_of(d, row).section(',', 0, 0));
    }
    EXPECT_EQ(writers.size(), 2u);  // both readers wrote
    EXPECT_EQ(count_text(), "5 von 5 geschrieben");
}

TEST_F(SeriesWindow, ARowWithAnUnreadableCodeEndsTheSeriesBeforeAnyWrite)
{
    change_selected(a, [&](LayoutObject& o) { o.width = 50; });  // the QR code: 2 pixels a module for "A-1"
    change_selected(a, [&](LayoutObject& o) { o.height = 50; });
    SeriesDialog* d = open(write_csv(("Name;Code\nAnna;A-1\nBernd;" + std::string(300, 'x') + "\n").c_str()));
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    // Every row is read back before the first write: the series ends on the
    // second, with nothing written.
    ASSERT_TRUE(hand.play(a, 3));
    EXPECT_EQ(d->rows().state(0), SeriesRowState::open);
    EXPECT_EQ(d->rows().state(1), SeriesRowState::failed);
    EXPECT_TRUE(status_of(d, 1).contains("nicht lesbar")) << status_of(d, 1).toStdString();
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Zeile 2: Der QR-Code")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith("Nichts wurde geschrieben.")) << errors[0].toStdString();
    EXPECT_TRUE(h.pcsc.transmitted.empty());
    EXPECT_EQ(h.pcsc.count("connect " + READER), 0u);
    // The editor goes on.
    part<QPushButton>(a, "btn_add_rect")->click();
    EXPECT_EQ(a.document().store().size(), 3u);
}

TEST_F(SeriesWindow, ARowWithAWrongCheckDigitEndsTheSeriesBeforeAnyWrite)
{
    a.add_barcode_object();
    change_selected(a, [](LayoutObject& ean) {
        ean.barcode_type = BarcodeType::ean13;
        ean.content = "{{EAN}}";
        ean.x = 10;
        ean.y = 60;
        ean.width = 140;
        ean.height = 60;
    });
    SeriesDialog* d = open(write_csv("Name;Code;EAN\nAnna;A-1;4006989353720\nBernd;B-2;4006989353724\n"));
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 3));
    EXPECT_EQ(d->rows().state(0), SeriesRowState::open);
    EXPECT_EQ(d->rows().state(1), SeriesRowState::failed);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("Zeile 2: Prüfziffer falsch: 4006989353724, richtig wäre "
                                                       "4006989353720.")))
        << errors[0].toStdString();
    EXPECT_TRUE(h.pcsc.transmitted.empty());
    EXPECT_EQ(h.pcsc.count("connect " + READER), 0u);
}

TEST_F(SeriesWindow, ALayoutWithAPictureThatCannotBeReadEndsTheSeriesBeforeAnyWrite)
{
    LayoutObject picture = image_object(damaged_pictures().front().bytes);
    picture.x = 120;
    add_object(a.document(), picture);
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 3));
    EXPECT_EQ(d->rows().state(0), SeriesRowState::failed);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Zeile 1: Bild 1 kann nicht gelesen werden: die PNG-Daten sind beschädigt"))
        << errors[0].toStdString();
    EXPECT_TRUE(h.pcsc.transmitted.empty());
    EXPECT_EQ(h.pcsc.count("connect " + READER), 0u);
}

TEST_F(SeriesWindow, ARowTooLongToFillNamesItsRowOnce)
{
    const std::string huge(MAX_FILLED_TEXT_BYTES + 1, 'x');
    SeriesDialog* d = open(write_csv(("Name;Code\nAnna;A-1\n" + huge + ";B-2\n").c_str()));
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 3));
    EXPECT_EQ(d->rows().state(1), SeriesRowState::failed);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Zeile 2: Der ausgefüllte Text ist zu lang")) << errors[0].toStdString();
    EXPECT_EQ(errors[0].count("Zeile 2"), 1) << errors[0].toStdString();
    EXPECT_FALSE(status_of(d, 1).contains("Zeile 2")) << status_of(d, 1).toStdString();
    EXPECT_TRUE(h.pcsc.transmitted.empty());
}

TEST_F(SeriesWindow, AFailedRowStaysMarkedAndTheNextStartWritesIt)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    // The second row's transfer breaks off at its tenth frame.
    h.pcsc.fail_transmit_at = {{75 + 10, pcsc_code::F_COMM_ERROR}};
    part<QPushButton>(a, "series_start")->click();
    // Stopp once the row has failed: the series ends without taking another tag.
    ASSERT_TRUE(hand.play(a, 1, [&] {
        if (d->rows().state(1) == SeriesRowState::failed) part<QPushButton>(a, "series_stop")->click();
    }));
    EXPECT_EQ(d->rows().state(0), SeriesRowState::written);
    EXPECT_EQ(d->rows().state(1), SeriesRowState::failed);
    EXPECT_TRUE(status_of(d, 1).startsWith("fehlgeschlagen: ")) << status_of(d, 1).toStdString();
    // The written row names its tag; the failed one no tag, as it goes to the next.
    EXPECT_EQ(d->rows().tag_text(0), "ohne Kennung");
    EXPECT_EQ(d->rows().tag_text(1), "");
    EXPECT_EQ(d->rows().state(2), SeriesRowState::open);
    EXPECT_EQ(count_text(), "1 von 3 geschrieben, 1 fehlgeschlagen");
    EXPECT_EQ(received_pictures(h.pcsc).size(), 1u);

    // The next Start writes the failed row and the open one, not the written one.
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 2));
    const DataTable& table = *d->table();
    const auto pictures = received_pictures(h.pcsc);
    ASSERT_EQ(pictures.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(pictures[row], row_bitmap(a, table, row)) << row;
    EXPECT_EQ(count_text(), "3 von 3 geschrieben");
}

TEST_F(SeriesWindow, SelectedRowsAreWrittenAgain)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 2));
    // Two rows selected: Start writes those two, although they are written.
    auto* view = part<QTableView>(a, "series_table");
    view->selectRow(0);
    view->selectionModel()->select(view->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    h.pcsc.transmitted.clear();
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 2));
    const auto pictures = received_pictures(h.pcsc);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], row_bitmap(a, *d->table(), 0));
    EXPECT_EQ(pictures[1], row_bitmap(a, *d->table(), 2));
}

TEST_F(SeriesWindow, ClosingDuringASeriesAsksAndEndsItCleanly)
{
    a.show();
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    part<QPushButton>(a, "series_start")->click();
    // The first tag is written and taken away; the series waits for the next one.
    bool removed = false;
    ASSERT_TRUE(wait_until([&] {
        if (!removed && bar_text(a).endsWith("Tag abnehmen")) {
            h.pcsc.remove_card(READER);
            removed = true;
        }
        return removed && bar_text(a).endsWith("Tag auflegen");
    }));
    ASSERT_TRUE(a.series_running());

    // No: both windows stay and the series goes on.
    h.dialogs->question_answers = {false};
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(a.series_running());
    // Yes on closing the editor (its changes discarded): the series ends, then
    // both windows close.
    h.dialogs->save_answers = {SaveChoice::Discard};
    h.dialogs->question_answers = {true};
    a.close();
    ASSERT_EQ(h.dialogs->of_kind("question").size(), 2u);
    EXPECT_TRUE(wait_until([&] { return !a.series_running() && !a.isVisible(); }));
    EXPECT_FALSE(a.series_running());
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->rows().state(0), SeriesRowState::written);
    EXPECT_EQ(d->rows().state(1), SeriesRowState::open);
    EXPECT_EQ(received_pictures(h.pcsc).size(), 1u);
}

TEST_F(SeriesWindow, ASeriesThatEndsWhileTheCloseQuestionIsOpenClosesOnJa)
{
    SeriesDialog* d = open_three_rows();
    ASSERT_NE(d, nullptr);
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(a.series_running());
    // The last tag is written while the question is open.
    h.dialogs->while_asking = [&] {
        a.stop_series();
        TagHand hand{h.pcsc};
        ASSERT_TRUE(hand.play(a, 1));
    };
    h.dialogs->question_answers = {true};
    d->close();
    EXPECT_FALSE(a.series_running());
    EXPECT_FALSE(d->isVisible());
    // Nothing is left over: closing during the next series asks again.
    open_three_rows();
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(a.series_running());
    h.dialogs->calls.clear();
    h.dialogs->question_answers = {false};
    d->close();
    ASSERT_EQ(h.dialogs->of_kind("question").size(), 1u);
    EXPECT_EQ(h.dialogs->of_kind("question")[0].parent, d);
    EXPECT_TRUE(d->isVisible());
    a.stop_series();
    TagHand hand{h.pcsc};
    EXPECT_TRUE(hand.play(a, 1));
}

// The series window's register part: the key column, the register file or
// address, its password apart.
struct SeriesRegister : SeriesWindow {
    std::string register_file = dir.filePath("register.sqlite").toStdString();

    // The layout saved and the table open, the key column and the register chosen.
    SeriesDialog* open_keyed(const char* key, bool save = true)
    {
        if (save) {
            h.dialogs->file_answers.push_back(dir.filePath("badge.lumeva"));
            EXPECT_TRUE(a.save_layout_as());
        }
        SeriesDialog* d = open(write_csv("Name;Code;Gruppe\nAnna;A-1;x\nBernd;B-2;x\nClara;C-3;y\n"));
        auto* combo = part<QComboBox>(a, "series_key_combo");
        combo->setCurrentIndex(combo->findText(key));
        part<QLineEdit>(a, "series_register_place")->setText(QString::fromStdString(register_file));
        return d;
    }
};

TEST_F(SeriesRegister, ASeriesWithAKeyColumnBindsEveryTagItWritesToItsRow)
{
    SeriesDialog* d = open_keyed("Code");
    ASSERT_NE(d, nullptr);
    h.pcsc.uids[READER] = {0x04, 0xA1, 0xB2};
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 2));
    ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
    TagRegister reg(open_sqlite_db(register_file));
    const auto history = reg.history();
    ASSERT_EQ(history.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(history[row].row_key, std::string(1, char('A' + row)) + "-" + std::to_string(row + 1));
        EXPECT_EQ(history[row].uid, "04A1B2");
        EXPECT_EQ(history[row].layout, "badge.lumeva");
        EXPECT_EQ(history[row].key_column, "Code");
    }
    // The window opened again chooses the same column.
    open(write_csv("Name;Code\nDora;D-4\n", "more.csv"));
    EXPECT_EQ(part<QComboBox>(a, "series_key_combo")->currentText(), "Code");
}

TEST_F(SeriesRegister, WithoutAKeyOrASavedLayoutNothingIsWritten)
{
    struct Case {
        const char* what;
        const char* key;
        bool save;
        QString error;
    };
    const std::vector<Case> cases = {
        {"a column with a value twice", "Gruppe", true, "Der Schlüssel „x“ steht in Zeile 1 und in Zeile 2"},
        {"an unsaved layout", "Code", false, "Das Register braucht das gespeicherte Layout: bitte zuerst speichern."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness fresh{Harness::all_facilities(), Harness::built_assets(), {READER}};
        App& w = *fresh.app;
        w.add_textfield();
        change_selected(w, [&](LayoutObject& o) { o.text = "{{Name}}"; });
        if (c.save) {
            fresh.dialogs->file_answers.push_back(dir.filePath("plain.lumeva"));
            ASSERT_TRUE(w.save_layout_as());
        }
        fresh.dialogs->file_answers.push_back(write_csv("Name;Code;Gruppe\nAnna;A-1;x\nBernd;B-2;x\n"));
        part<QPushButton>(w, "btn_series")->click();
        auto* combo = part<QComboBox>(w, "series_key_combo");
        combo->setCurrentIndex(combo->findText(c.key));
        part<QLineEdit>(w, "series_register_place")->setText(QString::fromStdString(register_file));
        // Neither Start nor Aktualisieren writes.
        for (const char* button : {"series_start", "series_update"}) {
            part<QPushButton>(w, button)->click();
            EXPECT_FALSE(w.series_running()) << button;
        }
        ASSERT_FALSE(fresh.dialogs->errors().empty());
        EXPECT_EQ(fresh.dialogs->errors().back(), c.error);
        EXPECT_TRUE(received_pictures(fresh.pcsc).empty());
    }
}

TEST_F(SeriesRegister, APasswordIsMaskedKeptApartAndNeverShown)
{
    SeriesDialog* d = open_keyed("Code");
    ASSERT_NE(d, nullptr);
    auto* place = part<QLineEdit>(a, "series_register_place");
    auto* password = part<QLineEdit>(a, "series_register_password");
    // The address typed with its password: on leaving the field it moves into the masked one.
    const QString typed = "postgresql://anna:sehr%20geheim@localhost/tags?host=" + dir.filePath("nothing") + "&port=1";
    place->setText(typed);
    emit place->editingFinished();
    EXPECT_EQ(place->text(), "postgresql://anna@localhost/tags?host=" + dir.filePath("nothing") + "&port=1");
    EXPECT_EQ(password->text(), "sehr geheim");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password->isHidden());
    const SeriesRegisterBox& box = d->register_box();
    EXPECT_FALSE(box.shown_register().contains("geheim"));
    EXPECT_EQ(split_password(box.register_to_open()).password, "sehr geheim");
    // The settings keep both as typed; a file needs no password field.
    QSettings settings(h.settings_dir.filePath("lumeva.ini"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("register/place").toString(), place->text());
    EXPECT_EQ(settings.value("register/password").toString(), "sehr geheim");
    // A server that cannot be reached is told without the password.
    part<QPushButton>(a, "series_start")->click();
    EXPECT_FALSE(a.series_running());
    ASSERT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_TRUE(h.dialogs->errors()[0].contains("nicht erreichbar")) << h.dialogs->errors()[0].toStdString();
    EXPECT_FALSE(h.dialogs->errors()[0].contains("geheim")) << h.dialogs->errors()[0].toStdString();
    EXPECT_FALSE(d->message().contains("geheim"));
    place->setText(QString::fromStdString(register_file));
    emit place->editingFinished();
    EXPECT_TRUE(password->isHidden());
}

// The status cell as the table shows it.
QString shown_status(SeriesDialog* d, std::size_t row)
{
    const auto& rows = d->rows();
    return rows.data(rows.index(static_cast<int>(row), 0)).toString();
}

TEST_F(SeriesWindow, EveryRowsFindingsShowInItsStatusBeforeStartAndFollowTheLayout)
{
    // Row 2 has no code, row 3 a name far too long for the tag.
    SeriesDialog* d = open(write_csv(
        "Name;Code\nAnna;A-1\nBernd;\nBio-Vollkornbrot mit Sonnenblumenkernen und extra viel Hafer;C-3\n"));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(wait_until([&] { return !d->rows().findings(2).isEmpty(); }));
    EXPECT_EQ(shown_status(d, 0), "");
    EXPECT_EQ(shown_status(d, 1), QString::fromUtf8("QR-Code 1 hat keinen Inhalt: die Spalte „Code“ ist leer"));
    EXPECT_TRUE(shown_status(d, 2).contains(QRegularExpression(
        QString::fromUtf8("^„Name: Bio-Vollkornbrot mit Sonnenblumenk…“ ragt [0-9]+ px über den Rand$"))))
        << shown_status(d, 2).toStdString();
    EXPECT_EQ(d->rows().state(1), SeriesRowState::open);
    EXPECT_TRUE(count_text().endsWith(", 2 mit Befunden")) << count_text().toStdString();
    const QVariant tint = d->rows().data(d->rows().index(1, 0), Qt::BackgroundRole);
    EXPECT_TRUE(tint.isValid());

    // A format the names do not suit is found in every row once the layout changes.
    select_object(a.document(), text_id);
    change_selected(a, [&](LayoutObject& o) { o.text = "{{Name:0,00}}"; });
    ASSERT_TRUE(wait_until([&] { return d->rows().findings(0).contains("keine Zahl"); }));
    EXPECT_EQ(d->rows().findings(0), QString::fromUtf8("„Anna“ in der Spalte „Name“ ist keine Zahl (Format 0,00)"));
    // The preview shows the row with the value as it is, and the window names the fault.
    EXPECT_EQ(a.preview().layout().get_object(text_id)->text, "Anna");
    EXPECT_EQ(d->message(), QString::fromUtf8("„Anna“ in der Spalte „Name“ ist keine Zahl (Format 0,00)"));

    // Start stops at the first row with a finding, before anything is written.
    TagHand hand{h.pcsc};
    part<QPushButton>(a, "series_start")->click();
    ASSERT_TRUE(hand.play(a, 3));
    EXPECT_EQ(d->rows().state(0), SeriesRowState::failed);
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("Zeile 1: „Anna“ in der Spalte „Name“ ist keine Zahl")))
        << errors[0].toStdString();
    EXPECT_TRUE(h.pcsc.transmitted.empty());
}

TEST_F(SeriesWindow, NumbersOneToNAreASourceInsteadOfATable)
{
    select_object(a.document(), text_id);
    change_selected(a, [&](LayoutObject& o) { o.text = "Nr. {{n:0000}}"; });
    a.add_qr_object();
    change_selected(a, [&](LayoutObject& o) { o.content = "https://example.org/inventar/{{n}}"; });
    change_selected(a, [&](LayoutObject& o) { o.x = 120; });
    a.open_number_series(3);
    auto* d = a.findChild<SeriesDialog*>("series_dialog");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->table());
    EXPECT_EQ(d->table()->columns, (std::vector<std::string>{"n"}));
    EXPECT_EQ(d->table()->rows.size(), 3u);
    EXPECT_EQ(part<QLabel>(a, "series_file")->text(), "Nummern 1 bis 3: 3 Zeilen");

    // The window's own source row switches to another count, and back to a table.
    d->set_numbers_last(5);
    part<QPushButton>(a, "series_numbers_source")->click();
    EXPECT_EQ(d->table()->rows.size(), 5u);
    EXPECT_EQ(d->table()->rows[4], (std::vector<std::string>{"5"}));
    d->set_current_row(4);
    EXPECT_EQ(a.preview().layout().get_object(text_id)->text, "Nr. 0005");

    // The first QR code, "{{Code}}", has no column here: the window says so.
    EXPECT_TRUE(d->message().contains("{{Code}}")) << d->message().toStdString();

    h.dialogs->file_answers.push_back(write_csv("Name;Code;n\nAnna;A-1;7\n"));
    part<QPushButton>(a, "series_table_source")->click();
    EXPECT_EQ(d->table()->rows.size(), 1u);
    EXPECT_TRUE(part<QLabel>(a, "series_file")->text().startsWith("data.csv")) << part<QLabel>(a, "series_file")->text().toStdString();
}

}  // namespace
}  // namespace lumeva::test
