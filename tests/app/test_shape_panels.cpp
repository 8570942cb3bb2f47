// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangle, picture and QR panels: their controls and handlers.
#include "app_fixture.h"

#include "app/entries.h"
#include "app/preview_canvas.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace lumeva::test {
namespace {

// Drives the panel controls of a shown window and reads the outcome back from the stored object,
// the controls and the preview picture. A test first adds an object, which becomes the selected
// one, because the handlers act on the selection. Clicks, keys or emitted signals then change that
// object in the document's store, and the change flows back into the panel and the preview.
// change_layout takes the other way in: it edits the store directly, so that a test can set up a
// state or check that the controls follow it.
struct Panels : ShownWindow {
    QTemporaryDir dir;

    // The file answer has to be queued before load_image asks for it. A failing ASSERT here leaves
    // only this helper, and the calling test runs on.
    void add_picture()
    {
        h.dialogs->file_answers.push_back(QString::fromStdString(write_picture(dir, "p.png", 40, 20).string()));
        a.load_image();
        ASSERT_TRUE(a.document().store().selected() && a.document().store().selected()->is(ObjectType::IMAGE));
    }
    // Inside the tests this member hides the namespace's own click, which takes a control's name;
    // that one therefore needs its full qualification.
    void click(QPushButton* btn) { QTest::mouseClick(btn, Qt::LeftButton); }
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    // Return then applies the entry.
    void type_into(QLineEdit* entry, const QString& text)
    {
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
};

TEST_F(Panels, ControlsSitAtTheirPlacesInEachPanel)
{
    struct Case {
        QWidget* control;
        int x;
        QSize size;
    };
    // A default QSize is -1 by -1 and so not valid, which makes the loop skip the size check for
    // these rows.
    const QSize button;  // an icon button takes its icon's size
    const QSize number(56, 44);
    // The table below looks its controls up while it is being built, so the panels must exist by
    // then.
    a.build_panels();
    // The positions leave 4 pixels after an entry: 236 + 56 + 4 = 296 for the width entry and 0 +
    // 292 + 4 = 296 for the QR content.
    for (const Case &c : std::vector<Case>{{part<QPushButton>(a, "btn_rect_fill"), 0, button},
                                           {part<QPushButton>(a, "btn_rect_stroke"), 48, button},
                                           {part<QPushButton>(a, "btn_rect_stroke_thinner"), 188, button},
                                           {part<NumberEntry>(a, "rect_stroke_entry"), 236, number},
                                           {part<QPushButton>(a, "btn_rect_stroke_thicker"), 296, button},
                                           {part<QPushButton>(a, "btn_image_invert"), 0, button},
                                           {part<QPushButton>(a, "btn_image_background"), 48, button},
                                           {part<QPushButton>(a, "btn_image_flip_h"), 248, button},
                                           {part<QPushButton>(a, "btn_image_flip_v"), 296, button},
                                           {part<ContentEntry>(a, "qr_content_entry"), 0, QSize(292, 44)},
                                           {part<QPushButton>(a, "btn_qr_scan"), 296, button},
                                           {part<QPushButton>(a, "btn_qr_background"), 0, button},
                                           {part<QPushButton>(a, "btn_qr_invert"), 48, button}}) {
        SCOPED_TRACE(c.control->metaObject()->className() + std::to_string(c.x));
        EXPECT_EQ(c.control->pos(), QPoint(c.x, 0));
        if (c.size.isValid()) {
            EXPECT_EQ(c.control->size(), c.size);
        }
    }
    // The QR panel's row lies 6 pixels below its content row.
    EXPECT_EQ(part<QPushButton>(a, "btn_qr_background")->mapTo(part<QWidget>(a, "qr_only_frame"), QPoint(0, 0)).y() -
                  part<ContentEntry>(a, "qr_content_entry")->mapTo(part<QWidget>(a, "qr_only_frame"), QPoint(0, 0)).y(),
              50);
    EXPECT_EQ(part<NumberEntry>(a, "rect_stroke_entry")->text(), "2");

    // Each panel comes with the rotation row right below it.
    a.add_qr_object();
    // Lets pending layout work finish, since the y positions compared below depend on it. isHidden
    // asks about the frame's own state, not that of its ancestors.
    QApplication::processEvents();
    EXPECT_FALSE(part<QWidget>(a, "qr_only_frame")->isHidden());
    EXPECT_FALSE(part<QWidget>(a, "common_frame")->isHidden());
    EXPECT_TRUE(part<QWidget>(a, "rect_only_frame")->isHidden());
    EXPECT_LT(part<QWidget>(a, "qr_only_frame")->y(), part<QWidget>(a, "common_frame")->y());
}

TEST_F(Panels, RectangleFillOutlineAndWidth)
{
    a.add_rectangle_object();
    // The pointer is read again after each edit below, so the test relies on edits changing the
    // stored object in place.
    const LayoutObject* r = selected_object(a);
    // The fill runs black, white, transparent and back to black. The first click gives white, so a
    // new rectangle behaves as if filled black; the fourth click closes the circle.
    for (const Colour expected : {Colour::white, Colour::transparent, Colour::black, Colour::white}) {
        click(part<QPushButton>(a, "btn_rect_fill"));
        EXPECT_EQ(r->fill, expected);
    }
    // The fill is white at this point, and one more click would make it transparent. Getting white
    // instead shows that the missing value was taken as black.
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->fill.reset(); });
    click(part<QPushButton>(a, "btn_rect_fill"));  // absent counts as black
    EXPECT_EQ(r->fill, Colour::white);

    // The outline runs through the same order as the fill but starts as if transparent, so the
    // first click gives black.
    for (const Colour expected : {Colour::black, Colour::white, Colour::transparent, Colour::black}) {
        click(part<QPushButton>(a, "btn_rect_stroke"));
        EXPECT_EQ(r->stroke, expected);
    }
    // An absent outline counts as transparent, unlike an absent fill: from the black left by the
    // loop a click would give white, from the absent one it gives black.
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->stroke.reset(); });
    click(part<QPushButton>(a, "btn_rect_stroke"));
    EXPECT_EQ(r->stroke, Colour::black);

    // The fraction is dropped, not rounded: 1.7 less one step ends at 0, where rounding would have
    // left 1.
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->stroke_width = 1.7; });
    click(part<QPushButton>(a, "btn_rect_stroke_thinner"));
    EXPECT_EQ(r->stroke_width, 0);
    click(part<QPushButton>(a, "btn_rect_stroke_thinner"));
    EXPECT_EQ(r->stroke_width, 0);  // down to 0, not below
    EXPECT_EQ(part<NumberEntry>(a, "rect_stroke_entry")->text(), "0");
    click(part<QPushButton>(a, "btn_rect_stroke_thicker"));
    EXPECT_EQ(r->stroke_width, 1);
    EXPECT_EQ(part<NumberEntry>(a, "rect_stroke_entry")->text(), "1");

    struct Case {
        QString typed;
        double expected;
    };
    // The order matters, because refused input keeps the width of the row before. "abc" and "3.5"
    // both leave the 7, " -4 " is read despite its spaces and raised to 0, and "+12" is stored as
    // 12. The entry is rewritten from the stored width each time, so "+12" ends up as "12".
    for (const Case& c : {Case{"7", 7}, Case{"abc", 7}, Case{"3.5", 7}, Case{" -4 ", 0}, Case{"+12", 12}}) {
        SCOPED_TRACE(c.typed.toStdString());
        type_into(part<NumberEntry>(a, "rect_stroke_entry"), c.typed);
        EXPECT_EQ(r->stroke_width, c.expected);
        EXPECT_EQ(part<NumberEntry>(a, "rect_stroke_entry")->text(), QString::number(c.expected));
    }
    // The outline width is drawn: a 12-pixel white outline on the black fill.
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->fill = Colour::black; });
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->stroke = Colour::white; });
    // The fill was still white from the clicks above; turned black, it cannot be the source of
    // this white pixel. The preview shows the 296 by 128 display at 380 by 165: 80 * 296 / 380 is
    // about 62 and 30 * 128 / 165 about 23.
    EXPECT_EQ(a.preview().photo().pixel(80, 30), qRgb(255, 255, 255));  // display (62, 23)

    // A change of the rectangle refills the entry.
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->stroke_width.reset(); });
    // With no stored width the entry shows the default of 2, not the 12 it held before.
    EXPECT_EQ(part<NumberEntry>(a, "rect_stroke_entry")->text(), "2");
}

TEST_F(Panels, APanelRefillsOnlyForTheSelectedObject)
{
    // A width typed and not yet applied stays while another object changes; a
    // change of the rectangle itself shows its value again.
    a.add_textfield();
    // The id is taken now because adding the rectangle moves the selection away from the text.
    const std::string text = selected_object(a)->id;
    a.add_rectangle_object();
    const LayoutObject* r = selected_object(a);
    auto* entry = part<NumberEntry>(a, "rect_stroke_entry");
    // setText sends no Return, so the 7 stands only in the entry and the stored width remains 2.
    entry->setText("7");
    change_layout(a, [&](ObjectStore& s) { s.get_object(text)->text = "anders"; });
    EXPECT_EQ(entry->text(), "7");
    change_layout(a, [&](ObjectStore& s) { s.get_object(r->id)->fill = Colour::white; });
    // The fill change refills the whole panel, which discards the pending 7 without storing it.
    EXPECT_EQ(entry->text(), "2");
    EXPECT_EQ(r->stroke_width, 2);
}

TEST_F(Panels, PictureInvertBackgroundAndFlips)
{
    // Black only in its top left quarter, so every flip shows on the preview.
    QImage quarter(40, 20, QImage::Format_RGB32);
    // A QImage made from a size and format starts with undefined pixels, so the white has to be
    // painted before the black quarter.
    quarter.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) quarter.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(quarter.save(dir.filePath("quarter.png")));
    h.dialogs->file_answers.push_back(dir.filePath("quarter.png"));
    a.load_image();
    const LayoutObject* p = selected_object(a);
    ASSERT_TRUE(p && p->is(ObjectType::IMAGE));

    click(part<QPushButton>(a, "btn_image_invert"));
    EXPECT_EQ(p->invert, true);
    click(part<QPushButton>(a, "btn_image_invert"));
    EXPECT_EQ(p->invert, false);
    // The background runs white, black, transparent, the opposite direction to the rectangle's
    // fill. It ends on white here, which keeps the area around the black quarter from counting as
    // black below.
    for (const Colour expected : {Colour::white, Colour::black, Colour::transparent, Colour::white}) {
        click(part<QPushButton>(a, "btn_image_background"));
        EXPECT_EQ(p->background, expected);
    }
    // The preview pixel at the centre of a quarter of the drawn picture.
    auto at_quarter = [&](bool right, bool bottom) {
        // Looked up on each call, so the box belongs to the current drawing. find returns null for
        // an object that is not drawn, so the picture must be on the preview.
        const DrawnBox box = *a.preview().boxes().find(p->id);
        const double x = box.x1 + (box.x2 - box.x1) * (right ? 0.75 : 0.25);
        const double y = box.y1 + (box.y2 - box.y1) * (bottom ? 0.75 : 0.25);
        // Boxes are in display units and the photo is larger, so the point is scaled: x 148
        // becomes 190, and y 64 becomes 82.5, cut to 82.
        return a.preview().photo().pixel(static_cast<int>(x * 380.0 / 296), static_cast<int>(y * 165.0 / 128));
    };
    // Names the black quarters row by row, left before right, joined by commas. The expected
    // strings below must keep that order; with no black quarter the result is empty.
    auto black_quarter = [&]() -> std::string {
        std::string black;
        for (const bool bottom : {false, true})
            for (const bool right : {false, true})
                if (at_quarter(right, bottom) == qRgb(0, 0, 0))
                    black += std::string(black.empty() ? "" : ", ") + (bottom ? "bottom " : "top ") +
                             (right ? "right" : "left");
        return black;
    };
    // Absent flip flags must count as not flipped, which the first look at the quarters confirms.
    change_layout(a, [&](ObjectStore& s) { s.get_object(p->id)->flip_h.reset(); });
    change_layout(a, [&](ObjectStore& s) { s.get_object(p->id)->flip_v.reset(); });
    EXPECT_EQ(black_quarter(), "top left");
    click(part<QPushButton>(a, "btn_image_flip_h"));
    EXPECT_EQ(p->flip_h, true);
    EXPECT_EQ(black_quarter(), "top right");
    click(part<QPushButton>(a, "btn_image_flip_v"));
    EXPECT_EQ(p->flip_v, true);
    EXPECT_EQ(black_quarter(), "bottom right");
    click(part<QPushButton>(a, "btn_image_flip_v"));
    EXPECT_EQ(p->flip_v, false);
    EXPECT_EQ(black_quarter(), "top right");

    // Inverted, the dark quarter is drawn white and the rest takes the black background.
    change_layout(a, [&](ObjectStore& s) { s.get_object(p->id)->invert = true; });
    change_layout(a, [&](ObjectStore& s) { s.get_object(p->id)->background = Colour::black; });
    // The horizontal flip is still on, so the dark quarter sits at the top right. It is the one
    // quarter now white and therefore missing from the list.
    EXPECT_EQ(black_quarter(), "top left, bottom left, bottom right");
}

TEST_F(Panels, QrContentIsStoredExactlyAsTypedOnEveryKeyRelease)
{
    a.add_qr_object();
    const LayoutObject* q = selected_object(a);
    EXPECT_EQ(part<ContentEntry>(a, "qr_content_entry")->text(), "https://");
    part<ContentEntry>(a, "qr_content_entry")->setFocus();
    part<ContentEntry>(a, "qr_content_entry")->clear();
    const QString typed = "  a b ";
    // Checking after each key catches any trimming: the first key must store a single space, and
    // the third "  a".
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(part<ContentEntry>(a, "qr_content_entry"), typed[i].toLatin1());
        EXPECT_EQ(q->content, typed.left(i + 1).toStdString());
    }
    // Non-ASCII text as it stands; the preview follows.
    type_key_text(part<ContentEntry>(a, "qr_content_entry"), QString::fromUtf8("ü"));
    EXPECT_EQ(q->content, "  a b ü");
    EXPECT_EQ(a.preview().photo(), part<PreviewCanvas>(a, "preview_canvas")->picture());

    // Emptied: the code draws nothing and cannot be selected on the preview.
    part<ContentEntry>(a, "qr_content_entry")->selectAll();
    QTest::keyClick(part<ContentEntry>(a, "qr_content_entry"), Qt::Key_Backspace);
    EXPECT_EQ(q->content, "");
    // A null box means that nothing was drawn for the code, although the object itself is still in
    // the store and selected.
    EXPECT_EQ(a.preview().boxes().find(q->id), nullptr);
    a.setFocus();

    // The first click gives black, the colour after white in this order, so a new code starts as
    // if its background were white. The clicks work even while the content is empty.
    for (const Colour expected : {Colour::black, Colour::transparent, Colour::white, Colour::black}) {
        click(part<QPushButton>(a, "btn_qr_background"));
        EXPECT_EQ(q->background, expected);
    }
    click(part<QPushButton>(a, "btn_qr_invert"));
    EXPECT_EQ(q->invert, true);
    click(part<QPushButton>(a, "btn_qr_scan"));  // no camera is attached: the scan button says so
    // Comparing the whole list also shows that none of the earlier steps reported an error.
    EXPECT_EQ(h.dialogs->errors(), std::vector<QString>{"Keine Kamera gefunden."});
}

TEST_F(Panels, PictureShadingAndThresholdAreUndoableEdits)
{
    add_picture();
    // The id is kept so that each check fetches the object as the store holds it after an undo or
    // redo.
    const std::string id = a.document().store().selected()->id;
    auto* mode = part<QComboBox>(a, "image_dither");
    auto* slider = part<QSlider>(a, "image_threshold");
    EXPECT_EQ(mode->currentText(), "Schwelle");
    EXPECT_EQ(slider->value(), 190);
    EXPECT_FALSE(mode->toolTip().isEmpty());
    EXPECT_TRUE(slider->toolTip().contains("190"));

    // Qt sends activated for a choice by the user, not for a change made in code, so the test
    // emits it. The emit alone does not move the box's own index.
    emit mode->activated(2);
    EXPECT_EQ(a.document().store().get_object(id)->dither, Dither::Atkinson);
    // A dither centres on mid-grey: with no threshold chosen the slider shows 128.
    EXPECT_EQ(slider->value(), 128);
    EXPECT_TRUE(slider->toolTip().contains("128"));
    // A drag's steps merge into one edit.
    for (int v : {180, 150, 120}) slider->setValue(v);
    EXPECT_EQ(a.document().store().get_object(id)->threshold, Number(120));
    EXPECT_TRUE(slider->toolTip().contains("120"));

    // A single undo passes over 150 and 180 and removes the threshold altogether. The mode change
    // stays, as it is an edit of its own, so the slider returns to 128 and not to 190.
    a.document().undo();
    EXPECT_EQ(a.document().store().get_object(id)->threshold, std::nullopt);
    EXPECT_EQ(slider->value(), 128);
    a.document().undo();
    EXPECT_EQ(a.document().store().get_object(id)->dither, std::nullopt);
    EXPECT_EQ(mode->currentText(), "Schwelle");
    EXPECT_EQ(slider->value(), 190);
    // Redoes the mode change only, leaving the threshold absent and the slider at 128. The move to
    // 190 below is thus a real change, without which QSlider would send no signal.
    a.document().redo();
    EXPECT_EQ(mode->currentText(), "Atkinson");

    // A threshold set by hand stays when the mode changes; the mode's own
    // default is not stored.
    slider->setValue(190);
    EXPECT_EQ(a.document().store().get_object(id)->threshold, Number(190));
    emit mode->activated(3);
    EXPECT_EQ(a.document().store().get_object(id)->threshold, Number(190));
    EXPECT_EQ(slider->value(), 190);
    slider->setValue(128);
    // 128 is the default of the mode now chosen, so picking it removes the field instead of
    // storing the number.
    EXPECT_EQ(a.document().store().get_object(id)->threshold, std::nullopt);
    // Back to the default leaves the record without the field.
    emit mode->activated(0);
    EXPECT_EQ(a.document().store().get_object(id)->dither, std::nullopt);
    EXPECT_EQ(a.document().store().get_object(id)->threshold, std::nullopt);
    EXPECT_EQ(slider->value(), 190);
}

TEST_F(Panels, HiddenControlsLeaveObjectsOfOtherTypesAlone)
{
    // The other panels' controls, though hidden, still report; they change
    // only an object of their own kind.
    a.add_qr_object();
    // A copy, not a pointer, so that the later comparisons have the old values to hold against the
    // live object.
    const LayoutObject before = *a.document().store().selected();
    for (const char* name : {"btn_rect_fill", "btn_rect_stroke_thicker", "btn_image_invert", "btn_image_flip_h"})
        lumeva::test::click(a, name);
    part<NumberEntry>(a, "rect_stroke_entry")->setText("9");
    // setText only fills the entry; the signal is what asks the handler to apply the 9.
    emit part<NumberEntry>(a, "rect_stroke_entry")->apply_requested();
    part<QSlider>(a, "image_threshold")->setValue(20);
    a.add_rectangle_object();
    const LayoutObject rect = *a.document().store().selected();
    // Now the QR controls are the hidden ones. A code does exist in the layout, but it is not
    // selected, so neither it nor the rectangle may change.
    lumeva::test::click(a, "btn_qr_invert");
    part<ContentEntry>(a, "qr_content_entry")->setText("anders");
    emit part<ContentEntry>(a, "qr_content_entry")->apply_requested();
    EXPECT_EQ(a.document().store().selected()->content, rect.content);
    EXPECT_EQ(a.document().store().selected()->invert, rect.invert);
    const LayoutObject* qr = a.document().store().get_object(before.id);
    EXPECT_EQ(qr->fill, before.fill);
    EXPECT_EQ(qr->stroke_width, before.stroke_width);
    EXPECT_EQ(qr->invert, before.invert);
    EXPECT_EQ(qr->flip_h, before.flip_h);
    EXPECT_EQ(a.document().store().size(), 2u);
    select_object(a.document(), std::nullopt);
    lumeva::test::click(a, "btn_qr_background");  // nothing selected: nothing happens
    EXPECT_EQ(qr->background, before.background);
    // Controls used on the wrong kind of object, or on none, are ignored silently and raise no
    // error dialog.
    EXPECT_TRUE(h.dialogs->errors().empty());
}

}  // namespace
}  // namespace lumeva::test
