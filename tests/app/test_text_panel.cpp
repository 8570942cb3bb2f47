// SPDX-License-Identifier: GPL-3.0-or-later
// The text panel, the rotation row and the panel switch.
#include "app_fixture.h"

#include "app/entries.h"

#include "render/base_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QTextCursor>
#include <QPushButton>
#include <QTest>

namespace lumeva::test {
namespace {

// Drives the text panel through real mouse and key events and checks both sides of it: the record
// in the object store and what the controls show. Each test starts with a shown window and one
// selected text object. Changes the user makes go through the controls, while change_layout stands
// for changes from elsewhere that the panel has to follow. Tests that add objects and then return
// to the text fetch its record again, and undo_name tells which step an action made.
struct TextPanel : ShownWindow {
    // Points into the document's store and owns nothing, so it shows the effect of each action
    // directly. Fetch it again by id after adding objects.
    const LayoutObject* t = nullptr;

    void SetUp() override
    {
        ShownWindow::SetUp();
        // A failed ASSERT in the base only leaves the base's own SetUp, so without this check the
        // test would go on with a window that may not be ready.
        if (HasFatalFailure()) return;
        a.add_textfield();
        t = a.document().store().selected();
    }
    // Types into an entry and applies with Return, or with focus loss.
    void type_into(NumberEntry* entry, const QString& text, bool with_return = true)
    {
        entry->setFocus();
        // Selects the old content so that the typed text replaces it instead of being added to it.
        entry->selectAll();
        QTest::keyClicks(entry, text);
        if (with_return)
            QTest::keyClick(entry, Qt::Key_Return);
        else
            a.setFocus();
    }
};

TEST_F(TextPanel, PanelShowsTheObjectAndItsFramesInOrder)
{
    EXPECT_FALSE(part<QWidget>(a, "text_box_frame")->isHidden());
    EXPECT_FALSE(part<QWidget>(a, "text_only_frame")->isHidden());
    EXPECT_TRUE(part<QWidget>(a, "common_frame")->isHidden());
    EXPECT_EQ(part<FreeTextBox>(a, "text_box")->toPlainText(), "Text");
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), "33");
    EXPECT_EQ(part<NumberEntry>(a, "free_gap_entry")->text(), "8");
    EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), "0");
    EXPECT_LT(part<QWidget>(a, "text_box_frame")->y(), part<QWidget>(a, "text_only_frame")->y());

    // A rectangle after the text: its frame with the rotation row right below.
    a.add_rectangle_object();
    // The record keeps -90, and the entry is expected to show the same angle as 270, that is -90 +
    // 360.
    change_selected(a, [&](LayoutObject& o) { o.rotation = -90; });
    // Qt places widgets when it handles pending layout events, so the y positions compared below
    // are valid only after this.
    QApplication::processEvents();
    EXPECT_TRUE(part<QWidget>(a, "text_box_frame")->isHidden());
    EXPECT_TRUE(part<QWidget>(a, "text_only_frame")->isHidden());
    EXPECT_FALSE(part<QWidget>(a, "rect_only_frame")->isHidden());
    EXPECT_FALSE(part<QWidget>(a, "common_frame")->isHidden());
    EXPECT_LT(part<QWidget>(a, "rect_only_frame")->y(), part<QWidget>(a, "common_frame")->y());
    EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), "270");

    // Back to the text: its rotation shows rounded into 0…359, and showing it
    // changes nothing: the record keeps its angle and no step is made.
    t = a.document().store().get_object(a.document().store().object_order()[1]);
    // 361.6 is one turn plus 1.6, which rounds to 2. The value needs both the wrap and the
    // rounding, and writing back what is shown would lose it.
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->rotation = 361.6; });
    const std::string undo_name = a.document().undo_name();
    select_object(a.document(), t->id);
    EXPECT_EQ(t->rotation, 361.6);
    // An undo step made merely by selecting the text would show up here as a changed name.
    EXPECT_EQ(a.document().undo_name(), undo_name);
    EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), "2");
    EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), "2");
    EXPECT_TRUE(part<QWidget>(a, "rect_only_frame")->isHidden());
    // A degree button turns from the angle shown.
    click(a, "btn_free_rotate_right");
    // 2 + 1 = 3; counting from the stored 361.6 would give 362.6.
    EXPECT_EQ(t->rotation, 3);
    EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), "3");
}

TEST_F(TextPanel, FontSizeEntryAppliesWholeNumbersOnReturnAndFocusLoss)
{
    struct Case {
        QString typed;
        bool with_return;
        double expected;
    };
    // The cases build on each other, so their order matters: "abc" and "12.5" keep the 40 from the
    // first case, and the empty input keeps the 9 before it. Spaces and a plus sign are accepted,
    // and -5 becomes 0.
    const std::vector<Case> cases = {
        {"40", true, 40},  {"abc", true, 40}, {"12.5", true, 40}, {" 17 ", false, 17},
        {"-5", true, 0},   {"+9", false, 9},  {"", true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type_into(part<NumberEntry>(a, "free_font_entry"), c.typed, c.with_return);
        EXPECT_EQ(t->font_size, c.expected);
        // After refused input the entry has to return to the value in force, so typing "abc" shows
        // 40 again.
        EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), QString::number(c.expected));
    }
}

TEST_F(TextPanel, FontSizeAndLineSpacingButtons)
{
    // One step down from 1.9 gives 0: the fraction is dropped. Rounding it would leave 1.
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->font_size = 1.9; });
    QTest::mouseClick(part<QPushButton>(a, "btn_font_smaller"), Qt::LeftButton);
    EXPECT_EQ(t->font_size, 0);
    QTest::mouseClick(part<QPushButton>(a, "btn_font_smaller"), Qt::LeftButton);
    // Zero is the lower limit, so another click changes nothing.
    EXPECT_EQ(t->font_size, 0);
    QTest::mouseClick(part<QPushButton>(a, "btn_font_larger"), Qt::LeftButton);
    EXPECT_EQ(t->font_size, 1);
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), "1");
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->font_size.reset(); });
    QTest::mouseClick(part<QPushButton>(a, "btn_font_larger"), Qt::LeftButton);
    EXPECT_EQ(t->font_size, 23);  // absent counts as 22

    // An absent spacing counts as 8, as the entry shows for a new text, so one click up gives 9
    // and two clicks down then give 7.
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->line_spacing.reset(); });
    QTest::mouseClick(part<QPushButton>(a, "btn_gap_larger"), Qt::LeftButton);
    EXPECT_EQ(t->line_spacing, 9);
    QTest::mouseClick(part<QPushButton>(a, "btn_gap_smaller"), Qt::LeftButton);
    QTest::mouseClick(part<QPushButton>(a, "btn_gap_smaller"), Qt::LeftButton);
    EXPECT_EQ(t->line_spacing, 7);
    // A negative number is a number and becomes 0, while the letter typed next is refused and
    // leaves that 0 alone.
    type_into(part<NumberEntry>(a, "free_gap_entry"), "-3");
    EXPECT_EQ(t->line_spacing, 0);
    type_into(part<NumberEntry>(a, "free_gap_entry"), "x");
    EXPECT_EQ(t->line_spacing, 0);
    EXPECT_EQ(part<NumberEntry>(a, "free_gap_entry")->text(), "0");
}

TEST_F(TextPanel, TogglesAndCycles)
{
    // Hides the fixture's click, which takes a window and a name, because this test holds the
    // buttons themselves.
    const auto click = [&](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    // An absent family counts as sans, so the first click leads to serif.
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->font_family.reset(); });
    click(part<QPushButton>(a, "btn_font_family"));
    EXPECT_EQ(t->font_family, FontFamily::serif);
    click(part<QPushButton>(a, "btn_font_family"));
    EXPECT_EQ(t->font_family, FontFamily::sans);

    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->text_color.reset(); });  // absent counts as black
    click(part<QPushButton>(a, "btn_text_color"));
    EXPECT_EQ(t->text_color, TextColour::white);
    click(part<QPushButton>(a, "btn_text_color"));
    EXPECT_EQ(t->text_color, TextColour::black);
    click(part<QPushButton>(a, "btn_text_color"));
    EXPECT_EQ(t->text_color, TextColour::white);

    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->background = Colour::black; });
    // Starting from black, three clicks go through the whole cycle and the fourth shows that it
    // begins again.
    for (const Colour next : {Colour::transparent, Colour::white, Colour::black, Colour::transparent}) {
        click(part<QPushButton>(a, "btn_text_background"));
        EXPECT_EQ(t->background, next);
    }

    const std::vector<std::pair<QPushButton *, TextAlign>> aligns = {
        {part<QPushButton>(a, "btn_align_left"), TextAlign::left},
        {part<QPushButton>(a, "btn_align_center"), TextAlign::center},
        {part<QPushButton>(a, "btn_align_right"), TextAlign::right}};
    for (const auto &[btn, word] : aligns) {
        click(btn);
        EXPECT_EQ(t->align, word);
    }
    // The button of the text's alignment shows it as on, whether it was chosen
    // here or read from a file.
    for (const auto &[btn, word] : aligns) {
        change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->align = word; });
        for (const auto &[other, other_word] : aligns) {
            // Compares two truth values, so the test also fails when a button of another alignment
            // still claims to be on.
            EXPECT_EQ(other->toolTip().endsWith("(an)"), other_word == word) << other->toolTip().toStdString();
            EXPECT_EQ(button_relief(other), other_word == word ? "sunken" : "flat");
        }
    }
}

TEST_F(TextPanel, FixedBoxTakesTheDrawnSizeAndOffersItsFitAndValign)
{
    const auto click = [&](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); };
    auto* box = part<QCheckBox>(a, "box_check");
    auto* fit = part<QComboBox>(a, "fit_choice");
    auto* top = part<QPushButton>(a, "btn_valign_top");
    auto* middle = part<QPushButton>(a, "btn_valign_middle");
    auto* bottom = part<QPushButton>(a, "btn_valign_bottom");
    // Without a box the fit and valign wait for one.
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_FALSE(middle->isEnabled());
    EXPECT_EQ(box->text(), "Feste Box");
    EXPECT_EQ(fit->itemText(0), QString::fromUtf8("Überlaufen"));
    EXPECT_EQ(fit->itemText(1), "Verkleinern");
    EXPECT_EQ(fit->itemText(2), "Umbrechen");

    // Taken before the click, because the box has to get the size the text had without one.
    const BaseSize drawn = get_object_base_size(*t);
    const QImage before = a.preview().photo();
    click(box);
    ASSERT_TRUE(t->box_width && t->box_height);
    EXPECT_EQ(*t->box_width, drawn.width);
    EXPECT_EQ(*t->box_height, drawn.height);
    EXPECT_EQ(a.document().undo_name(), "Feste Box ein/aus");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(fit->isEnabled());
    EXPECT_TRUE(middle->isEnabled());
    // The text is where it was.
    EXPECT_EQ(a.preview().photo(), before);

    fit->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the test sends it itself. Index 2 is "Umbrechen".
    emit fit->activated(2);
    EXPECT_EQ(t->fit, TextFit::wrap);
    EXPECT_EQ(a.document().undo_name(), "Einpassen ändern");
    // Middle comes last on purpose: it is the state that undoing the later click on top has to
    // bring back.
    for (const auto& [btn, valign] : {std::pair{bottom, TextValign::bottom}, std::pair{middle, TextValign::middle}}) {
        click(btn);
        EXPECT_EQ(t->valign, valign);
        EXPECT_TRUE(btn->toolTip().endsWith("(an)")) << btn->toolTip().toStdString();
    }
    EXPECT_EQ(a.document().undo_name(), "Vertikal ausrichten");
    click(top);
    EXPECT_FALSE(t->valign.has_value());  // the default, stored as absent

    // Off again: the box goes, its fit stays for the next time, and the panel shows it.
    click(box);
    EXPECT_FALSE(t->box_width || t->box_height);
    EXPECT_EQ(t->fit, TextFit::wrap);
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_EQ(fit->currentIndex(), 2);
    // Undo brings the box back, and the panel follows.
    ASSERT_TRUE(a.document().undo());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(a.document().redo_name(), "Feste Box ein/aus");
    ASSERT_TRUE(a.document().undo());
    // Reads the selected record anew instead of relying on t across the undo steps.
    EXPECT_EQ(a.document().store().selected()->valign, TextValign::middle);
    EXPECT_TRUE(middle->toolTip().endsWith("(an)"));
}

TEST_F(TextPanel, StyleButtonsAreSunkenWhileActive)
{
    // Pairs each button with the member it switches, so one loop can check all four styles through
    // t->*field.
    const std::vector<std::pair<QPushButton*, std::optional<bool> LayoutObject::*>> styles = {
        {part<QPushButton>(a, "btn_bold"), &LayoutObject::bold},
        {part<QPushButton>(a, "btn_italic"), &LayoutObject::italic},
        {part<QPushButton>(a, "btn_underline"), &LayoutObject::underline},
        {part<QPushButton>(a, "btn_strike"), &LayoutObject::strike},
    };
    for (const auto& [btn, field] : styles) {
        EXPECT_EQ(button_relief(btn), "flat");
        QTest::mouseClick(btn, Qt::LeftButton);
        EXPECT_EQ(t->*field, true);
        EXPECT_EQ(button_relief(btn), "sunken");
    }
    // Another text without styles shows them unpressed; back again, pressed.
    const std::string id = t->id;
    // The new text becomes the selected one, so the panel now shows an object without styles. The
    // id was copied before, to find the first text again.
    a.add_textfield();
    for (const auto& s : styles) EXPECT_EQ(button_relief(s.first), "flat");
    t = a.document().store().get_object(id);
    select_object(a.document(), id);
    for (const auto& s : styles) EXPECT_EQ(button_relief(s.first), "sunken");
    QTest::mouseClick(part<QPushButton>(a, "btn_italic"), Qt::LeftButton);
    // Switching off stores false and not an absent value; an empty optional would not compare
    // equal to false.
    EXPECT_EQ(t->italic, false);
    EXPECT_EQ(button_relief(part<QPushButton>(a, "btn_italic")), "flat");
}

TEST_F(TextPanel, TextBoxStoresEveryKeyReleaseAndKeepsATrailingLineBreak)
{
    part<FreeTextBox>(a, "text_box")->setFocus();
    part<FreeTextBox>(a, "text_box")->selectAll();
    // keyClicks sends a press and a release for each letter. The press edits the box, the release
    // brings its text into the record.
    QTest::keyClicks(part<FreeTextBox>(a, "text_box"), "Hi");
    EXPECT_EQ(t->text, "Hi");
    QTest::keyClick(part<FreeTextBox>(a, "text_box"), Qt::Key_Return);
    EXPECT_EQ(t->text, "Hi\n");
    // The letter comes only in the event's text, with key code 0. Both events are needed: the
    // press inserts it and the release stores it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ö"));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString::fromUtf8("ö"));
    QApplication::sendEvent(part<FreeTextBox>(a, "text_box"), &press);
    QApplication::sendEvent(part<FreeTextBox>(a, "text_box"), &release);
    EXPECT_EQ(t->text, "Hi\nö");
    // A change made elsewhere shows in the box; a key that changes nothing keeps it.
    change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->text = "changed elsewhere"; });
    EXPECT_EQ(part<FreeTextBox>(a, "text_box")->toPlainText(), "changed elsewhere");
    // Puts the cursor behind the last letter, so that the Backspace below has a letter to delete.
    part<FreeTextBox>(a, "text_box")->moveCursor(QTextCursor::End);
    // Shift edits nothing, yet its release still reports, and the stored text must survive that.
    QTest::keyClick(part<FreeTextBox>(a, "text_box"), Qt::Key_Shift);
    EXPECT_EQ(t->text, "changed elsewhere");
    // Keys typed in the text box never reach the shortcuts.
    QTest::keyClick(part<FreeTextBox>(a, "text_box"), Qt::Key_Backspace);
    EXPECT_EQ(t->text, "changed elsewher");
    // The object is still there, so the Backspace took a letter and did not delete the selected
    // object.
    EXPECT_EQ(a.document().store().size(), 1u);
}

TEST_F(TextPanel, HiddenControlsLeaveOtherTypesAlone)
{
    // The text panel's controls, though hidden, still report; with a rectangle
    // selected they change nothing.
    a.add_rectangle_object();
    const LayoutObject* r = selected_object(a);
    // A copy and not a pointer, so it keeps the values from before the clicks.
    const LayoutObject before = *r;
    for (const char* name : {"btn_bold", "btn_font_larger", "btn_text_background", "btn_align_center",
                             "btn_free_rotate_right"})
        click(a, name);
    part<FreeTextBox>(a, "text_box")->setPlainText("x");
    // Setting the text in code sends no key event, so the signal is emitted by hand, as is the one
    // of the number entry below.
    emit part<FreeTextBox>(a, "text_box")->key_released();
    part<NumberEntry>(a, "free_font_entry")->setText("50");
    emit part<NumberEntry>(a, "free_font_entry")->apply_requested();
    // These members are optional, so the checks ask that they are still absent and not merely set
    // to a default.
    EXPECT_FALSE(r->bold);
    EXPECT_FALSE(r->font_size);
    EXPECT_EQ(r->background, before.background);
    EXPECT_FALSE(r->align);
    EXPECT_FALSE(r->text);
    EXPECT_EQ(r->rotation, before.rotation);
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(TextPanel, ATextTooUnwieldyForTheBoxIsShownAsANoteAndKeptAsItIs)
{
    // A file's text the box would take minutes to lay out: one line of 30,000
    // letters, 1,000 accents on one letter. The box shows a note, typing into it
    // changes nothing, and the record keeps its text.
    const std::string accents = [] {
        std::string s = "a";
        for (int i = 0; i < 1000; ++i) s += "\u0301";
        return s;
    }();
    // The third text hides its long line behind a short one, so looking at the first line alone
    // would miss it.
    const std::string cases[] = {std::string(30'000, 'a'), accents, "Zeile\n" + std::string(30'000, 'b')};
    auto* box = part<FreeTextBox>(a, "text_box");
    for (const std::string& text : cases) {
        change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->text = text; });
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(box->toPlainText().isEmpty());
        // size() counts bytes: the text with the accents has 1 + 1,000 × 2 = 2,001, since each
        // accent takes two bytes in UTF-8. The number stands in the note without separators.
        EXPECT_TRUE(box->placeholderText().contains(QString::number(text.size()))) << box->placeholderText().toStdString();
        box->setFocus();
        // Typing, losing the focus and a reported key release are tried together, because the box
        // is empty and storing its content in any of these ways would wipe the record's text.
        QTest::keyClicks(box, "xy");
        a.setFocus();
        emit box->key_released();
        EXPECT_EQ(t->text, text);
    }
    // A long but ordinary line, and an ordinary text, are edited as always.
    for (const std::string& text : {std::string(20'000, 'c'), std::string("Preis")}) {
        // The box comes from the read-only note, so this also checks that the note and the lock go
        // away again. A line of 20,000 letters is still edited, while one of 30,000 is not.
        change_layout(a, [&](ObjectStore& s) { s.get_object(t->id)->text = text; });
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_EQ(box->toPlainText().toStdString(), text);
        EXPECT_TRUE(box->placeholderText().isEmpty());
    }
    // Shows that edits reach the record again after the note was up.
    box->setPlainText("Preis 2");
    emit box->key_released();
    EXPECT_EQ(t->text, "Preis 2");
}

TEST_F(TextPanel, DeselectingEmptiesAndTheEditorComesBackInItsPlace)
{
    QApplication::processEvents();
    // Measured within main_content and after the pending layout has run, to compare with the place
    // the editor gets later.
    const int y = part<QWidget>(a, "editor_area")->mapTo(part<QWidget>(a, "main_content"), QPoint()).y();
    select_object(a.document(), std::nullopt);
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_TRUE(part<FreeTextBox>(a, "text_box")->toPlainText().isEmpty());
    select_object(a.document(), t->id);
    // Without handling the pending events the editor might not yet have its place when y is read
    // again.
    QApplication::processEvents();
    EXPECT_FALSE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_EQ(part<QWidget>(a, "editor_area")->mapTo(part<QWidget>(a, "main_content"), QPoint()).y(), y);
    EXPECT_EQ(part<QWidget>(a, "editor_area")->height(), 430);
}

}  // namespace
}  // namespace lumeva::test
