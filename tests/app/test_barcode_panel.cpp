// SPDX-License-Identifier: GPL-3.0-or-later
// The barcode panel: its controls, the content filter with the missing-digits
// label, the type menu and the human-readable line.
#include "app_fixture.h"

#include "app/entries.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace lumeva::test {
namespace {

// Drives the barcode panel of a running app window through its widgets and checks that the panel,
// the stored layout object and the preview agree. Setup adds one barcode and keeps a read-only
// pointer to it in b, so a test acts on a control and then reads the outcome from b. Input goes in
// through paste() and choose_type(), which also raise the events a real user would cause. Changes
// that bypass the panel go through change_layout() instead, which shows whether the controls
// follow the model. The expected texts depend on the chosen type, so a type is picked before text
// is entered.
struct BarcodePanel : ShownWindow {
    const LayoutObject* b = nullptr;

    void SetUp() override
    {
        ShownWindow::SetUp();
        // A fatal assertion in the base setup only returns from that function, so without this
        // check the barcode would be added to a window that failed to come up.
        if (HasFatalFailure()) return;
        a.add_barcode_object();
        b = a.document().store().selected();
        // The test bodies dereference b unchecked; a fatal failure here makes GoogleTest skip the
        // body.
        ASSERT_TRUE(b && b->is(ObjectType::BARCODE));
    }
    // Puts the text into the content entry as a paste would, then releases a key.
    void paste(const QString& text)
    {
        part<ContentEntry>(a, "barcode_content_entry")->setFocus();
        part<ContentEntry>(a, "barcode_content_entry")->setText(text);
        // setText() sends no key event. The End key supplies the release without adding a
        // character to the text.
        QTest::keyClick(part<ContentEntry>(a, "barcode_content_entry"), Qt::Key_End);
    }
    void choose_type(const QString& type)
    {
        const int index = part<QComboBox>(a, "barcode_type_menu")->findText(type);
        // findText() gives -1 for an unknown key. The assertion leaves only this helper, so the
        // calling test goes on with the type it had before.
        ASSERT_GE(index, 0);
        part<QComboBox>(a, "barcode_type_menu")->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is raised by hand.
        emit part<QComboBox>(a, "barcode_type_menu")->activated(index);
    }
    QString label() const { return part<QLabel>(a, "barcode_missing_label")->text(); }
};

TEST_F(BarcodePanel, ControlsSitAtTheirPlaces)
{
    // Positions are taken in the panel frame and then reduced by the content entry's origin, so
    // the checks hold wherever the entry sits inside the frame.
    const auto at = [&](QWidget* w) { return w->mapTo(part<QWidget>(a, "barcode_only_frame"), QPoint(0, 0)); };
    const QPoint origin = at(part<ContentEntry>(a, "barcode_content_entry"));
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->size(), QSize(292, 44));
    // The entry is 292 wide and a gap of 4 follows: 292 + 4 = 296. The same gap after the 136 wide
    // type menu gives the 140 further down.
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_scan")) - origin, QPoint(296, 0));
    EXPECT_EQ(part<QComboBox>(a, "barcode_type_menu")->size(), QSize(136, 44));
    const QPoint row1 = at(part<QComboBox>(a, "barcode_type_menu")) - origin;
    EXPECT_EQ(row1.x(), 0);
    EXPECT_GE(row1.y(), 44 + 6);  // below the content frame, its label included
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_show_text")) - origin, row1 + QPoint(140, 0));
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_font_smaller")) - origin, row1 + QPoint(188, 0));
    EXPECT_EQ(at(part<NumberEntry>(a, "barcode_font_entry")) - origin, row1 + QPoint(236, 0));
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_font_larger")) - origin, row1 + QPoint(296, 0));
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_background")) - origin, row1 + QPoint(0, 50));
    EXPECT_EQ(at(part<QPushButton>(a, "btn_barcode_invert")) - origin, row1 + QPoint(48, 50));
    // The label lies between the entry row and row 1, right-aligned.
    const QPoint label_pos = at(part<QLabel>(a, "barcode_missing_label")) - origin;
    EXPECT_GE(label_pos.y(), 44 + 2);
    EXPECT_LE(label_pos.y() + part<QLabel>(a, "barcode_missing_label")->height(), row1.y());
    EXPECT_TRUE(part<QLabel>(a, "barcode_missing_label")->alignment() & Qt::AlignRight);

    QStringList types;
    for (int i = 0; i < part<QComboBox>(a, "barcode_type_menu")->count(); ++i)
        types << part<QComboBox>(a, "barcode_type_menu")->itemText(i);
    // The order is checked too. These item texts are also the keys that choose_type() looks up.
    EXPECT_EQ(types, (QStringList{"code128", "code39", "ean13", "ean8", "itf"}));
    // The refill of the new barcode.
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), "123456789012");
    EXPECT_EQ(part<QComboBox>(a, "barcode_type_menu")->currentText(), "code128");
    EXPECT_EQ(part<NumberEntry>(a, "barcode_font_entry")->text(), "19");
    EXPECT_EQ(label(), "");
}

TEST_F(BarcodePanel, TypeListOpensWithTheCurrentTypeUnderThePointer)
{
    QComboBox* menu = part<QComboBox>(a, "barcode_type_menu");
    // The list opens around the box only where the screen has room for it: the
    // window moves until the box is at the screen's middle.
    const QRect screen = menu->screen()->availableGeometry();
    // Only the vertical position changes. With the screen's middle at 540 and the box's middle at
    // 700, the window moves by -160.
    a.move(a.pos() + QPoint(0, screen.center().y() - menu->mapToGlobal(menu->rect().center()).y()));
    QApplication::processEvents();
    // These are the last, the middle and the first entry of the list, so the open list has to be
    // shifted by a different amount each time.
    for (const QString type : {"itf", "ean13", "code128"}) {
        SCOPED_TRACE(type.toStdString());
        choose_type(type);
        menu->showPopup();
        QAbstractItemView* view = menu->view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(view->currentIndex().data().toString(), type);
        // Wherever the pointer was on the closed box, the open list has the
        // current type under it.
        const QRect box(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        // The points lie just inside the top edge, at the middle and just inside the bottom edge.
        // A list that is off by part of a row could still pass at the middle but fails near an
        // edge. indexAt() expects viewport coordinates, hence the mapping.
        for (const QPoint p : {box.topLeft() + QPoint(8, 1), box.center(), box.bottomLeft() + QPoint(8, -1)})
            EXPECT_EQ(view->indexAt(view->viewport()->mapFromGlobal(p)).data().toString(), type);
        menu->hidePopup();
    }
}

TEST_F(BarcodePanel, ContentFilterByType)
{
    // kept is the UTF-8 text expected in both the object and the entry; label is the whole label
    // text, empty when no digits are reported missing.
    struct Case {
        QString type;
        QString typed;
        std::string kept;
        QString label;
    };
    // The label counts up to the digits before the check digit: 12 for ean13, so "123" lacks 9,
    // and 7 for ean8, so "123" lacks 4. A complete code may carry the check digit as well, and a
    // 14th ean13 digit is cut off. The other types report no missing digits, not even for the nine
    // digits of the itf row.
    const std::vector<Case> cases = {
        {"ean13", "12a3", "123", "9 fehlend"},
        // The typed check digit stays, a wrong one too (the check reports it).
        {"ean13", "1234567890128", "1234567890128", ""},
        {"ean13", "1234567890123", "1234567890123", ""},
        {"ean13", "12345678901234", "1234567890123", ""},
        {"ean13", "4006 3810 3330 1", "4006381033301", ""},
        {"ean13", QString::fromUtf8("١٢٣"), "١٢٣", "9 fehlend"},  // Arabic-Indic digits count
        {"ean8", "12345678", "12345678", ""},
        {"ean8", "x1y2z3", "123", "4 fehlend"},
        {"itf", "12 34-56789", "123456789", ""},
        {"code39", "abc*-x", "ABC-X", ""},
        {"code39", "a.b $/+%", "A.B $/+%", ""},
        {"code128", QString::fromUtf8("a\tb ü~\n"), "ab ~", ""},
        {"code128", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + " " + c.typed).toStdString());
        choose_type(c.type);
        // Checked before the paste, so the menu choice alone must have changed the object's type.
        EXPECT_EQ(b->barcode_type, barcode_type_of_key(c.type.toStdString()));
        paste(c.typed);
        EXPECT_EQ(b->content, c.kept);
        EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), QString::fromStdString(c.kept));
        EXPECT_EQ(label(), c.label);
    }
    // Neither the wrong check digit nor the dropped characters may open an error dialog.
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(BarcodePanel, ARejectedKeyVanishesOnReleaseAndTheTypeMenuFiltersAgain)
{
    choose_type("ean13");
    part<ContentEntry>(a, "barcode_content_entry")->setFocus();
    part<ContentEntry>(a, "barcode_content_entry")->clear();
    QTest::keyClicks(part<ContentEntry>(a, "barcode_content_entry"), "12");
    QTest::keyClick(part<ContentEntry>(a, "barcode_content_entry"), 'a');
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), "12");
    // Two of the twelve digits are there: 12 - 2 = 10.
    EXPECT_EQ(label(), "10 fehlend");
    // Typing in the middle keeps the cursor where the typing was.
    part<ContentEntry>(a, "barcode_content_entry")->setCursorPosition(1);
    QTest::keyClick(part<ContentEntry>(a, "barcode_content_entry"), 'x');
    QTest::keyClick(part<ContentEntry>(a, "barcode_content_entry"), '5');
    // The cursor stood between 1 and 2. The rejected x must leave it there, so the 5 gives "152";
    // a cursor thrown to the end would give "125".
    EXPECT_EQ(b->content, "152");

    // Letters and three digits, then EAN-13 chosen: only the digits stay.
    choose_type("code128");
    paste("ab1c23");
    EXPECT_EQ(b->content, "ab1c23");
    choose_type("ean13");
    // No key was pressed since the type changed, so choosing the type must itself have filtered
    // the stored text.
    EXPECT_EQ(b->content, "123");
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), "123");
    EXPECT_EQ(label(), "9 fehlend");
    // Twelve digits draw the code with its check digit.
    paste("400638133393");
    EXPECT_EQ(label(), "");
    EXPECT_NE(a.preview().boxes().find(b->id), nullptr);
}

TEST_F(BarcodePanel, AFieldTypedBraceByBraceStaysInTheEntryUntilItIsWhole)
{
    // One type keeps only digits and the other turns letters into capitals, yet the field name
    // must come through both unchanged, its small r included.
    for (const char* type : {"ean13", "code39"}) {
        choose_type(type);
        auto* entry = part<ContentEntry>(a, "barcode_content_entry");
        entry->setFocus();
        entry->clear();
        QTest::keyClicks(entry, "12{{N");
        EXPECT_EQ(entry->text(), "12{{N") << type;
        EXPECT_EQ(b->content, "12") << type;  // the unfinished field is not content yet
        QTest::keyClicks(entry, "r}}");
        EXPECT_EQ(b->content, "12{{Nr}}") << type;
        EXPECT_EQ(entry->text(), "12{{Nr}}") << type;
        // A brace typed in the middle stays beside the cursor as well.
        entry->setCursorPosition(1);
        QTest::keyClick(entry, '{');
        // The entry may differ from the content here: the lone brace shows in the entry, while the
        // object keeps the text without it.
        EXPECT_EQ(entry->text(), "1{2{{Nr}}") << type;
        EXPECT_EQ(entry->cursorPosition(), 2) << type;
        EXPECT_EQ(b->content, "12{{Nr}}") << type;
        // Leaving the entry drops what did not become a field.
        part<QComboBox>(a, "barcode_type_menu")->setFocus();
        EXPECT_EQ(entry->text(), "12{{Nr}}") << type;
    }
}

TEST_F(BarcodePanel, TextSizeShowTextBackgroundAndInvert)
{
    // b is read-only, so the object is changed through the store, looked up by its id.
    change_layout(a, [&](ObjectStore& s) { s.get_object(b->id)->show_text.reset(); });
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_show_text"), Qt::LeftButton);
    EXPECT_EQ(b->show_text, false);  // absent counts as shown
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_show_text"), Qt::LeftButton);
    EXPECT_EQ(b->show_text, true);

    change_layout(a, [&](ObjectStore& s) { s.get_object(b->id)->text_size = 7.9; });
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_font_smaller"), Qt::LeftButton);
    // The fraction is dropped before the step: 7.9 becomes 7, then 6. Rounding first would give 7.
    // The next click stays at 6, the smallest size.
    EXPECT_EQ(b->text_size, 6);
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_font_smaller"), Qt::LeftButton);
    EXPECT_EQ(b->text_size, 6);
    EXPECT_EQ(part<NumberEntry>(a, "barcode_font_entry")->text(), "6");
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_font_larger"), Qt::LeftButton);
    EXPECT_EQ(b->text_size, 7);
    EXPECT_EQ(part<NumberEntry>(a, "barcode_font_entry")->text(), "7");

    struct Case {
        QString typed;
        double expected;
    };
    // The order matters, as each case starts from the size the previous one left. "3" is raised to
    // the minimum of 6, while "2.5" is refused and leaves the 20 from the case before.
    for (const Case& c : {Case{"15", 15}, Case{"3", 6}, Case{"abc", 6}, Case{" 20 ", 20}, Case{"2.5", 20}}) {
        SCOPED_TRACE(c.typed.toStdString());
        part<NumberEntry>(a, "barcode_font_entry")->setFocus();
        // With the old number selected, the typed keys replace it instead of being added to it.
        part<NumberEntry>(a, "barcode_font_entry")->selectAll();
        QTest::keyClicks(part<NumberEntry>(a, "barcode_font_entry"), c.typed);
        QTest::keyClick(part<NumberEntry>(a, "barcode_font_entry"), Qt::Key_Return);
        EXPECT_EQ(b->text_size, c.expected);
        EXPECT_EQ(part<NumberEntry>(a, "barcode_font_entry")->text(), QString::number(c.expected));
    }
    a.setFocus();

    // The fourth click returns to black, which shows that the three colours form a cycle.
    for (const Colour expected : {Colour::black, Colour::transparent, Colour::white, Colour::black}) {
        QTest::mouseClick(part<QPushButton>(a, "btn_barcode_background"), Qt::LeftButton);
        EXPECT_EQ(b->background, expected);
    }
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_invert"), Qt::LeftButton);
    EXPECT_EQ(b->invert, true);
    // No camera is attached: the scan button says so.
    QTest::mouseClick(part<QPushButton>(a, "btn_barcode_scan"), Qt::LeftButton);
    // The whole list is compared, so this also proves that no earlier step of the test reported an
    // error.
    EXPECT_EQ(h.dialogs->errors(), std::vector<QString>{"Keine Kamera gefunden."});
}

TEST_F(BarcodePanel, RefillShowsTheSelectedBarcode)
{
    // The three changes go past the panel's controls, so what the controls show afterwards can
    // only come from the panel's own refill.
    change_layout(a, [&](ObjectStore& s) { s.get_object(b->id)->barcode_type = BarcodeType::ean8; });
    change_layout(a, [&](ObjectStore& s) { s.get_object(b->id)->content = "12"; });
    change_layout(a, [&](ObjectStore& s) { s.get_object(b->id)->text_size.reset(); });
    EXPECT_EQ(part<QComboBox>(a, "barcode_type_menu")->currentText(), "ean8");
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), "12");
    // The size was removed from the object, and the entry shows 12 in its place.
    EXPECT_EQ(part<NumberEntry>(a, "barcode_font_entry")->text(), "12");
    // ean8 needs seven digits before its check digit: 7 - 2 = 5.
    EXPECT_EQ(label(), "5 fehlend");
    // Another barcode selected and back: each shows its own.
    const std::string id = b->id;
    a.add_barcode_object();
    // The added barcode becomes the selected one, and its label must not keep the count of the
    // first.
    EXPECT_EQ(label(), "");
    select_object(a.document(), id);
    EXPECT_EQ(label(), "5 fehlend");
    EXPECT_EQ(part<ContentEntry>(a, "barcode_content_entry")->text(), "12");
}

}  // namespace
}  // namespace lumeva::test
