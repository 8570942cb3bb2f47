// SPDX-License-Identifier: GPL-3.0-or-later
// The readability of the layout's codes in the window: the question before an
// export, and the verdict line of the QR and barcode panels.
#include "app_fixture.h"

#include "app/entries.h"
#include "app/preview_canvas.h"
#include "model/display.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace lumeva::test {
namespace {

// Checks what the window says about QR codes and barcodes that a scanner could not read. Tests
// create a code, spoil it through document commands, the panel or the mouse, and then read the
// verdict line in the panel or the question asked before sending and exporting. Answers for the
// dialogs have to be queued before the action that asks, and the recorded questions add up over a
// test. The reader is simulated, and its log of calls shows whether a refused send reached it.
// Without a code decoder the tests are skipped, since no code would then be found unreadable.
struct CodeCheckWindow : ::testing::Test {
    QTemporaryDir dir;
    Harness h;
    App& a = *h.app;

    void SetUp() override
    {
        // A build without a decoder checks nothing and passes every code.
        ObjectStore tiny;
        LayoutObject qr;
        qr.id = "q";
        qr.type = ObjectType::QR;
        qr.content = "https://example.org/etikett";
        qr.width = qr.height = 20;
        tiny.add_front(qr);
        // A skip in SetUp keeps the test body from running. The one-code layout gives one result,
        // which tells whether a decoder is present.
        if (check_codes(tiny).at(0).status == CodeStatus::NOT_CHECKED) GTEST_SKIP() << "no code decoder";
    }

    // One document command on the selected object.
    void edit_selected(const std::function<void(LayoutObject&)>& change)
    {
        // The change runs as one command, so a single undo takes it back. Something must be
        // selected, as the pointer is used without a check.
        a.document().apply([&](ObjectStore& s) { change(*s.selected()); });
    }
    void add_black_rect(double x, double y, double w, double h)
    {
        LayoutObject rect;
        rect.id = "0000face";
        rect.type = ObjectType::RECT;
        rect.x = x;
        rect.y = y;
        rect.width = w;
        rect.height = h;
        rect.fill = Colour::black;
        rect.stroke = Colour::black;
        rect.stroke_width = 1;
        // The rectangle goes in front of everything, so it covers whatever code lies under it.
        a.document().apply([&](ObjectStore& s) { s.add_front(rect); });
    }
    QString barcode_line() const { return part<QLabel>(a, "barcode_verdict_label")->text(); }
    QString qr_line() const { return part<QLabel>(a, "qr_verdict_label")->text(); }
    std::vector<ScriptedDialogs::Call> questions() const { return h.dialogs->of_kind("question"); }
};

TEST_F(CodeCheckWindow, SendAsksForAnUnreadableCodeAndNeinContactsNoReader)
{
    h.set_readers({"Desk Reader"});
    a.add_barcode_object();
    edit_selected([](LayoutObject& obj) { obj.width = 100; });  // modules under a pixel
    // The answer false is Nein and true is Ja.
    h.dialogs->question_answers.push_back(false);
    a.send_picksmart_ui();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text,
              QString::fromUtf8("Der Barcode „123456789012“ ist so nicht lesbar (zu schmal).\nTrotzdem senden?"));
    EXPECT_FALSE(a.sending());
    // The reader's log must show no connection: the question comes before any contact with the
    // reader, so Nein has nothing to undo there.
    EXPECT_EQ(h.pcsc.count("connect Desk Reader"), 0u);
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());

    h.dialogs->question_answers.push_back(true);  // Ja sends all the same
    send_and_wait(a);
    // The count includes the question from the first attempt, so two means that the second send
    // asked once more.
    EXPECT_EQ(questions().size(), 2u);
    EXPECT_GT(h.pcsc.count("connect Desk Reader"), 0u);
}

TEST_F(CodeCheckWindow, ALayoutWithFieldsInItsCodesOpensDrawsAndAsksBeforeSending)
{
    // Neither type can encode the braces of a field: Code 39 has no such characters and EAN-13
    // takes digits alone. So the layout must open without the content being encoded as it stands.
    for (const char* type : {"code39", "ean13"}) {
        SCOPED_TRACE(type);
        const QString file = QDir(dir.path()).filePath(QString("felder-%1.lumeva").arg(type));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"format": "lumeva-layout", "version": 2, "objects": [
          {"type": "barcode", "x": 4, "y": 60, "width": 160, "height": 60, "content": "{{Nr}}",
           "barcode_type": "%1"}]})").arg(type).toUtf8());
        f.close();
        // The edited layout before, if any, is replaced without saving.
        h.dialogs->question_answers = {true};
        // The lists are assigned and not appended to, so answers left over from the first round do
        // not reach the second.
        h.dialogs->save_answers = {SaveChoice::Discard};
        h.dialogs->file_answers.push_back(file);
        a.load_layout();
        ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
        ASSERT_EQ(a.document().store().size(), 1u);
        EXPECT_EQ(a.document().store().selected()->content, "{{Nr}}");
        EXPECT_EQ(part<QLabel>(a, "barcode_missing_label")->text(), "je Zeile gefüllt");
        EXPECT_EQ(barcode_line(), QString::fromUtf8("Enthält Felder – wird je Zeile geprüft"));
        // Compared with a fresh picture of the display's size, the preview must differ, so
        // something is drawn although the code has no final content.
        EXPECT_NE(a.preview().current(), RgbImage(DISPLAY_W, DISPLAY_H));  // the placeholder

        // Typing around the field keeps it whole.
        part<ContentEntry>(a, "barcode_content_entry")->setText("9{{Nr}}");
        // Setting the text by program is not yet an edit of the object. The signal stands for the
        // user applying the entry.
        emit part<ContentEntry>(a, "barcode_content_entry")->apply_requested();
        EXPECT_EQ(a.document().store().selected()->content, "9{{Nr}}");
    }

    h.set_readers({"Desk Reader"});
    // Loading may have asked questions of its own, so the send is measured against the count so
    // far.
    const std::size_t asked = questions().size();
    h.dialogs->question_answers = {false};
    a.send_picksmart_ui();
    ASSERT_EQ(questions().size(), asked + 1);
    EXPECT_EQ(questions().back().text,
              QString::fromUtf8("Der Barcode „9{{Nr}}“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je "
                                "Zeile.\nTrotzdem senden?"));
    EXPECT_EQ(h.pcsc.count("connect Desk Reader"), 0u);
}

TEST_F(CodeCheckWindow, ExportAsksOnlyForAnUnreadableCodeAndNeinWritesNothing)
{
    a.add_barcode_object();
    h.dialogs->file_answers.push_back(dir.filePath("readable.png"));
    a.export_image();
    EXPECT_TRUE(questions().empty());
    EXPECT_TRUE(QFile::exists(dir.filePath("readable.png")));

    edit_selected([](LayoutObject& obj) { obj.width = 100; });  // modules under a pixel
    // The added QR code is readable and now selected. The question must still name the barcode, so
    // the check covers the whole layout and not just the selection, and it does not mention the
    // good code.
    a.add_qr_object();
    h.dialogs->question_answers.push_back(false);
    h.dialogs->file_answers.push_back(dir.filePath("refused.png"));
    a.export_image();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text,
              QString::fromUtf8("Der Barcode „123456789012“ ist so nicht lesbar (zu schmal).\nTrotzdem exportieren?"));
    EXPECT_EQ(h.dialogs->of_kind("save").size(), 1u);  // Nein ends it before the file dialog
    EXPECT_FALSE(QFile::exists(dir.filePath("refused.png")));
    // Nein came before the file dialog, so refused.png is still queued. It has to go, or the next
    // export could be given that path instead of anyway.png.
    h.dialogs->file_answers.clear();

    h.dialogs->question_answers.push_back(true);
    h.dialogs->file_answers.push_back(dir.filePath("anyway.png"));
    a.export_image();
    EXPECT_EQ(questions().size(), 2u);
    EXPECT_TRUE(QFile::exists(dir.filePath("anyway.png")));
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(CodeCheckWindow, PanelLineShowsTheReasonAndFollowsUndo)
{
    a.add_barcode_object();
    // An empty line means that nothing is wrong. The new barcode is 140 wide, and reducing it to
    // 100 is what makes it too narrow.
    EXPECT_EQ(barcode_line(), "");
    edit_selected([](LayoutObject& obj) { obj.width = 100; });
    EXPECT_EQ(barcode_line(), QString::fromUtf8("Nicht lesbar – breiter machen"));
    a.document().undo();
    EXPECT_EQ(barcode_line(), "");
    a.document().redo();
    EXPECT_EQ(barcode_line(), QString::fromUtf8("Nicht lesbar – breiter machen"));
    edit_selected([](LayoutObject& obj) {
        obj.x = 220;  // half off the right edge
        // The width goes back to 140 so that narrowness is no longer the reason. From x = 220 the
        // code reaches 360, which is 64 beyond the display's 296.
        obj.width = 140;
    });
    EXPECT_EQ(barcode_line(), QString::fromUtf8("Nicht lesbar – ragt über den Rand"));

    a.add_qr_object();
    const std::string qr_id = *a.document().store().selected_object_id();
    EXPECT_EQ(qr_line(), "");
    // The QR code covers 48..118 × 16..86 and the rectangle 58..88 × 26..56, so the rectangle lies
    // wholly inside it.
    add_black_rect(58, 26, 30, 30);  // over the middle of the new QR code
    // The panel shows the selected object's verdict, so the QR code is selected by its id after
    // the rectangle was added, and again after the undo.
    a.document().select(qr_id);
    EXPECT_EQ(qr_line(), QString::fromUtf8("Nicht lesbar – verdeckt"));
    a.document().undo();  // the rectangle goes
    a.document().select(qr_id);
    EXPECT_EQ(qr_line(), "");
}

TEST_F(CodeCheckWindow, TheBarcodePanelKeepsAWrongCheckDigitAndNamesTheRightCode)
{
    h.set_readers({"Desk Reader"});
    a.add_barcode_object();
    QComboBox* menu = part<QComboBox>(a, "barcode_type_menu");
    menu->setCurrentIndex(menu->findText("ean13"));
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test sends
    // it itself.
    emit menu->activated(menu->findText("ean13"));
    ContentEntry* entry = part<ContentEntry>(a, "barcode_content_entry");
    const auto type = [&](const QString& text) {
        entry->setFocus();
        entry->setText(text);
        // A real key press follows the text, as at the end of typing. The content is expected in
        // the store without an apply signal.
        QTest::keyClick(entry, Qt::Key_End);
    };
    struct Case {
        QString typed;
        QString line;
    };
    // The check digit comes from weighting the twelve digits 1, 3, 1, 3 and so on. For
    // 400698935372 the sum is 100, already a multiple of ten, so the digit is 0 and a final 4 is
    // wrong.
    const Case cases[] = {
        {"4006989353724", QString::fromUtf8("Prüfziffer falsch, richtig: 4006989353720")},
        {"4006989353720", ""},
        {"400698935372", ""},  // without its check digit the code gets it
    };
    for (const Case& c : cases) {
        type(c.typed);
        // The store and the entry keep what was typed, wrong digit included. The panel names the
        // right code but does not put it in.
        EXPECT_EQ(a.document().store().selected()->content, c.typed.toStdString());
        EXPECT_EQ(entry->text(), c.typed);
        EXPECT_EQ(barcode_line(), c.line) << c.typed.toStdString();
    }
    // The last case left a valid code, so the wrong one is typed again for the question before
    // sending.
    type("4006989353724");
    h.dialogs->question_answers.push_back(false);
    a.send_picksmart_ui();
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0].text,
              QString::fromUtf8("Prüfziffer falsch: 4006989353724, richtig wäre 4006989353720.\nTrotzdem senden?"));
    EXPECT_EQ(h.pcsc.count("connect Desk Reader"), 0u);
}

TEST_F(CodeCheckWindow, InvertWithoutABlackBackgroundWarnsThatTheCodeVanishes)
{
    const QString vanishes = QString::fromUtf8("Unsichtbar – Hintergrund schwarz wählen");
    a.add_barcode_object();
    part<QPushButton>(a, "btn_barcode_invert")->click();
    EXPECT_EQ(barcode_line(), vanishes);
    edit_selected([](LayoutObject& obj) { obj.background = Colour::black; });
    // Just the absence of this warning is checked, so another verdict may stand there.
    EXPECT_NE(barcode_line(), vanishes);
    edit_selected([](LayoutObject& obj) { obj.background = Colour::transparent; });
    EXPECT_EQ(barcode_line(), vanishes);

    a.add_qr_object();
    EXPECT_EQ(qr_line(), "");
    part<QPushButton>(a, "btn_qr_invert")->click();
    EXPECT_EQ(qr_line(), vanishes);
    // The button toggles, so a second click restores the QR code and clears the warning.
    part<QPushButton>(a, "btn_qr_invert")->click();
    EXPECT_EQ(qr_line(), "");
}

TEST_F(CodeCheckWindow, DragOfThePreviewChecksOnTheRelease)
{
    a.add_qr_object();
    const std::string id = *a.document().store().selected_object_id();
    auto* canvas = part<PreviewCanvas>(a, "preview_canvas");
    const auto point = [](double x, double y) {
        // Mouse events need widget pixels: the display point is converted to the preview, rounded,
        // and moved by the canvas border.
        const Point p = display_to_preview({x, y});
        return QPoint(int(std::lround(p.x)) + PreviewCanvas::BORDER, int(std::lround(p.y)) + PreviewCanvas::BORDER);
    };
    const DrawnBox* box = a.preview().boxes().find(id);
    ASSERT_NE(box, nullptr);
    // The centre is kept as numbers because the box changes during the drag; the checks below look
    // the box up again.
    const double cx = (box->x1 + box->x2) / 2.0, cy = (box->y1 + box->y2) / 2.0;
    QTest::mousePress(canvas, Qt::LeftButton, {}, point(cx, cy));
    QTest::mouseMove(canvas, point(cx - 80, cy));  // half off the left edge
    // The code starts at x = 48, so 80 to the left puts its edge near -32. The box follows the
    // mouse at once, while the verdict waits for the release.
    EXPECT_LT(a.preview().boxes().find(id)->x1, 0);
    EXPECT_EQ(qr_line(), "");  // not yet checked
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, point(cx - 80, cy));
    EXPECT_EQ(qr_line(), QString::fromUtf8("Nicht lesbar – ragt über den Rand"));
}

}  // namespace
}  // namespace lumeva::test
