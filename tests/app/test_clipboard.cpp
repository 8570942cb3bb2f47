// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut and paste of objects, pictures and texts, and files dropped onto the window.
#include "app_fixture.h"

#include "app/layout_clipboard.h"
#include "app/preview_zoom.h"
#include "model/file_io.h"
#include "model/layout_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace lumeva::test {
namespace {

// Drives copy, cut, paste and file drops through a shown window, as key clicks and drag events,
// and then reads the results from the store, the undo name and the scripted dialogs. Pasted
// content takes three forms: the program's own layout format, a picture, and plain text. Each test
// first puts something on the system clipboard or drops files, and then checks the number of
// objects, the new selection and its position. The clipboard is shared by the whole process, so it
// is emptied before each test. The small readers of the selection need a selected object to be
// there.
struct Clipboard : ShownWindow {
    QTemporaryDir dir;

    void SetUp() override
    {
        ShownWindow::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    // The key goes to the widget that has the focus, and to the window when none has it. That is
    // how a paste can end up in a text entry instead of the layout, which one of the tests relies
    // on.
    void key(int k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    const LayoutObject& selected() const { return *selected_object(a); }
    // A coordinate that is not set reads as -1, so a missing position fails the comparison instead
    // of throwing.
    std::pair<double, double> pos() const { return {selected().x.value_or(-1), selected().y.value_or(-1)}; }
    // Drops the files on the canvas at the display point.
    void drop(const QStringList& files, QPointF display_point)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        const PreviewZoom zoom = a.preview().zoom();
        auto* canvas = part<QWidget>(a, "preview_canvas");
        // The display point is scaled by the current zoom and cut to whole widget pixels, so a
        // drop can land a little beside the point asked for. Callers compare with a tolerance.
        const QPoint on_canvas(int(display_point.x() * zoom.scale_x()), int(display_point.y() * zoom.scale_y()));
        // Both events are sent to the window and not to the canvas, so the point has to be in
        // window coordinates.
        const QPointF at = canvas->mapTo(&a, on_canvas);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&a, &enter);
        // Qt sends a drop only after an accepted enter event. The events are sent by hand here, so
        // this condition has to be checked by hand too.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&a, &event);
        delete data;
    }
};

TEST_F(Clipboard, CopyAndPasteOffsetsOntoTheSamePlaceAndIsOneStep)
{
    a.add_rectangle_object();
    // A copy by value, because the paste below changes the store and moves the selection to the
    // new object.
    const LayoutObject source = selected();
    key(Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(LAYOUT_MIME_TYPE));
    // Other programs get the rectangle as the tag shows it: 120 × 60, black.
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(picture.size(), QSize(120, 60));
    EXPECT_EQ(picture.pixel(60, 30), qRgb(0, 0, 0));

    key(Qt::Key_V);
    // The source lies at (60, 20). The first paste goes 10 further in both directions, to (70,
    // 30), and the second to (80, 40), so repeated pastes do not hide each other.
    ASSERT_EQ(a.document().store().size(), 2u);
    EXPECT_NE(selected().id, source.id);
    EXPECT_EQ(pos(), std::make_pair(70.0, 30.0));
    EXPECT_EQ(selected().fill, source.fill);
    EXPECT_EQ(a.document().undo_name(), "Einfügen");
    key(Qt::Key_V);
    EXPECT_EQ(pos(), std::make_pair(80.0, 40.0));
    // Two undos bring three objects back to one, so each paste was a single step, including its
    // selection and offset.
    a.document().undo();
    a.document().undo();
    EXPECT_EQ(a.document().store().size(), 1u);

    // Into another window: the same place there.
    Harness other;
    // The clipboard still holds the rectangle after the undos. This second window has an empty
    // layout, so the copy keeps (60, 20) without an offset.
    ASSERT_TRUE(other.app->paste());
    ASSERT_EQ(other.app->document().store().size(), 1u);
    EXPECT_EQ(other.app->document().store().selected()->x, 60);
    EXPECT_EQ(other.app->document().store().selected()->y, 20);
}

TEST_F(Clipboard, CutRemovesAndThePasteComesBackInPlace)
{
    a.add_qr_object();
    const LayoutObject qr = selected();
    key(Qt::Key_X);
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_EQ(a.document().undo_name(), "Ausschneiden");
    key(Qt::Key_V);
    ASSERT_EQ(a.document().store().size(), 1u);
    // The cut left the place free, so the QR code returns to the (48, 16) it had, without the 10
    // pixels a paste over its source gets.
    EXPECT_EQ(pos(), std::make_pair(48.0, 16.0));
    EXPECT_EQ(selected().content, qr.content);
    // Nothing selected: nothing copied, the clipboard keeps what it had.
    select_object(a.document(), std::nullopt);
    key(Qt::Key_C);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(LAYOUT_MIME_TYPE));
}

TEST_F(Clipboard, PicturesAndTextsOfOtherProgramsBecomeObjects)
{
    QImage shot(40, 20, QImage::Format_RGB32);
    shot.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(shot);
    key(Qt::Key_V);
    ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
    ASSERT_EQ(a.document().store().size(), 1u);
    EXPECT_TRUE(selected().is(ObjectKind::image));
    EXPECT_EQ(selected().width, 40);
    // The display is 296 × 128, so a 40 × 20 picture gets x = (296 - 40) / 2 = 128 and y = (128 -
    // 20) / 2 = 54.
    EXPECT_EQ(pos(), std::make_pair(128.0, 54.0));  // centred on the display

    QGuiApplication::clipboard()->setText(QString::fromUtf8("Bio-Äpfel\n1,99 €"));
    key(Qt::Key_V);
    ASSERT_EQ(a.document().store().size(), 2u);
    EXPECT_TRUE(selected().is(ObjectKind::text));
    // The line break stays inside one text object; the two lines do not become two objects.
    EXPECT_EQ(selected().text, "Bio-Äpfel\n1,99 €");

    // In an entry, Ctrl+V pastes into the entry, not into the layout.
    QGuiApplication::clipboard()->setText("abc");
    part<FreeTextBox>(a, "text_box")->setFocus();
    key(Qt::Key_V);
    EXPECT_EQ(a.document().store().size(), 2u);
}

TEST_F(Clipboard, ABrokenOrHugeLayoutOnTheClipboardIsRefusedAndChangesNothing)
{
    a.add_rectangle_object();
    // The first text cannot be parsed at all. The second is valid JSON but names another format,
    // so it must fail on its content.
    for (const QByteArray& text : {QByteArray("{ not json"), QByteArray(R"({"format": "other", "objects": []})")}) {
        SCOPED_TRACE(text.toStdString());
        // Errors add up in the dialogs, so the list is emptied for the count of one to mean this
        // round.
        h.dialogs->calls.clear();
        auto* data = new QMimeData;
        data->setData(LAYOUT_MIME_TYPE, text);
        data->setText("fallback");  // not taken: the layout data was meant
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        key(Qt::Key_V);
        ASSERT_EQ(h.dialogs->errors().size(), 1u);
        EXPECT_TRUE(h.dialogs->errors()[0].startsWith(QString::fromUtf8("Einfügen nicht möglich: ")));
        EXPECT_EQ(a.document().store().size(), 1u);
    }
}

TEST_F(Clipboard, DroppedPicturesLandWhereDroppedAndALayoutFileOpens)
{
    const QString picture = QString::fromStdString(write_picture(dir, "p.png", 30, 20).string());
    drop({picture}, {200, 40});
    ASSERT_EQ(a.document().store().size(), 1u);
    EXPECT_TRUE(selected().is(ObjectKind::image));
    // The picture is centred on the drop point: half of 30 × 20 is added to its corner before
    // comparing with (200, 40).
    EXPECT_NEAR(selected().x.value() + 15, 200, 2);
    EXPECT_NEAR(selected().y.value() + 10, 40, 2);

    // A layout file opens; with unsaved changes it asks first.
    ObjectStore two;
    LayoutObject rect;
    rect.type = ObjectKind::rect;
    rect.x = 1;
    two.add_front(rect);
    two.add_front(rect);
    const QString layout = dir.filePath("zwei.lumeva");
    save_layout_file(layout.toStdString(), two);
    // Cancel must leave the dropped picture in the layout. Discard below replaces it, which shows
    // as two objects instead of one.
    h.dialogs->save_answers = {SaveChoice::Cancel};
    drop({layout}, {10, 10});
    EXPECT_EQ(h.dialogs->of_kind("save_question").size(), 1u);
    EXPECT_EQ(a.document().store().size(), 1u);
    h.dialogs->save_answers = {SaveChoice::Discard};
    drop({layout}, {10, 10});
    EXPECT_EQ(a.document().store().size(), 2u);
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("zwei.lumeva – Lumeva by Orvanto"));

    // A file that is no picture: the box says why, nothing is added.
    const QString junk = dir.filePath("junk.png");
    write_file_atomic(junk.toStdString(), std::string("not a picture"));
    drop({junk}, {10, 10});
    // Exactly one error in the whole test also shows that the picture and layout drops before it
    // reported none.
    ASSERT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_EQ(a.document().store().size(), 2u);
}

}  // namespace
}  // namespace lumeva::test
