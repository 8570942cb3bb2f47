// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo through the keys and the buttons, the unsaved marker, the
// question about unsaved changes, and loading that fails or starts the editor.
#include "app_fixture.h"

#include "app/entries.h"
#include "model/file_io.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace lumeva::test {
namespace {

// Drives a shown main window through its keys, buttons and scripted dialog answers, and compares
// the document, the preview and the panels with what each undo, redo, save or load should leave
// behind. The fixture adds a temporary directory for the files and small helpers around the window
// `a`. Expected values are mostly taken from the state just before an action, so the tests do not
// depend on where a new object is placed. Dialog answers are queued in `h.dialogs` before the
// action that asks for them, and the recorded calls are read afterwards.
struct History : ShownWindow {
    QTemporaryDir dir;

    // Sends the key to the widget that has the focus and to the window only when none has it. The
    // receiver matters: Ctrl+Z in a text box with typing of its own is undone by the box,
    // elsewhere by the document. Tests therefore set the focus before calling this.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    // Reads the x of the selected object, so an object has to be selected. An object without an x
    // gives -1.
    double x() const { return a.document().store().selected()->x.value_or(-1); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(History, UndoAndRedoThroughTheKeysAndTheButtons)
{
    EXPECT_FALSE(part<QPushButton>(a, "btn_undo")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(a, "btn_redo")->isEnabled());
    QTest::mouseClick(part<QPushButton>(a, "btn_add_rect"), Qt::LeftButton);
    ASSERT_EQ(a.document().store().size(), 1u);
    // The start position is taken as it comes; all later positions are offsets from it.
    const double x0 = x();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    // One press of the arrow key moves by 1, so two presses give x0 + 2 and two separate steps.
    EXPECT_EQ(x(), x0 + 2);
    EXPECT_TRUE(part<QPushButton>(a, "btn_undo")->isEnabled());
    // The buttons name the step they take back or do again.
    EXPECT_EQ(part<QPushButton>(a, "btn_undo")->toolTip(), QString::fromUtf8("Rückgängig: Verschieben (Strg+Z)"));
    // With nothing to do again the tooltip carries no step name, only the keys.
    EXPECT_EQ(part<QPushButton>(a, "btn_redo")->toolTip(), "Wiederholen (Strg+Umschalt+Z oder Strg+Y)");

    // Each key press is one step; every redo key takes it back.
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        double x;
    };
    // Each row holds a key and the x expected after it. From x0 + 2 the values run x0 + 1, x0,
    // then forward again to x0 + 1 and x0 + 2 with the two redo shortcuts, and back to x0 + 1. The
    // list thus ends with one move undone and one still applied, which the checks below build on.
    const std::vector<Step> steps = {
        {Qt::Key_Z, Qt::ControlModifier, x0 + 1},
        {Qt::Key_Z, Qt::ControlModifier, x0},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, x0 + 1},
        {Qt::Key_Y, Qt::ControlModifier, x0 + 2},
        {Qt::Key_Z, Qt::ControlModifier, x0 + 1},
    };
    for (const Step& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(x(), s.x);
    }
    EXPECT_TRUE(part<QPushButton>(a, "btn_redo")->isEnabled());
    EXPECT_EQ(part<QPushButton>(a, "btn_redo")->toolTip(), "Wiederholen: Verschieben (Strg+Umschalt+Z oder Strg+Y)");

    // Takes back the move that is still applied. The next step in line is the insertion, so the
    // tooltip changes its name.
    QTest::mouseClick(part<QPushButton>(a, "btn_undo"), Qt::LeftButton);
    EXPECT_EQ(part<QPushButton>(a, "btn_undo")->toolTip(), QString::fromUtf8("Rückgängig: Rechteck einfügen (Strg+Z)"));
    QTest::mouseClick(part<QPushButton>(a, "btn_undo"), Qt::LeftButton);
    // Undoing the insertion has to reach beyond the store: the editor panel hides and the preview
    // drops its box as well.
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_TRUE(a.preview().boxes().empty());
    EXPECT_FALSE(part<QPushButton>(a, "btn_undo")->isEnabled());

    // Only the insertion is done again, not the two moves, so x is x0. The redo must also select
    // the rectangle, because x() reads the selected object.
    QTest::mouseClick(part<QPushButton>(a, "btn_redo"), Qt::LeftButton);
    ASSERT_EQ(a.document().store().size(), 1u);
    EXPECT_FALSE(part<QWidget>(a, "rect_only_frame")->isHidden());
    EXPECT_EQ(a.preview().boxes().size(), 1u);
    EXPECT_EQ(x(), x0);
}

TEST_F(History, TypingIsOneStepAndTheFocusedBoxUndoesItsOwnTypingFirst)
{
    a.add_textfield();
    part<FreeTextBox>(a, "text_box")->setFocus();
    // The cursor goes to the end so that the typed letters are appended: "Text" becomes "Textabc".
    part<FreeTextBox>(a, "text_box")->moveCursor(QTextCursor::End);
    for (const char* c : {"a", "b", "c"}) type_key_text(part<FreeTextBox>(a, "text_box"), c);
    EXPECT_EQ(a.document().store().selected()->text, "Textabc");

    // The box has its own step: it takes the key, the layout follows it.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(part<FreeTextBox>(a, "text_box")->toPlainText(), "Text");
    EXPECT_EQ(a.document().store().selected()->text, "Text");
    // The object is still there, so the key was used up by the box and did not also undo the
    // insertion in the document.
    ASSERT_EQ(a.document().store().size(), 1u);

    // Typing again, then leaving the box: the typing is one layout step.
    for (const char* c : {"x", "y"}) type_key_text(part<FreeTextBox>(a, "text_box"), c);
    // The focus has to leave the box first; otherwise key() would send Ctrl+Z to the box and its
    // own undo would answer.
    a.setFocus();
    click(a, "btn_font_larger");
    key(Qt::Key_Z, Qt::ControlModifier);
    // The button raised the size from 33 to 34, and the first Ctrl+Z takes back only that. The
    // second one removes both typed letters together.
    EXPECT_EQ(a.document().store().selected()->font_size, 33);
    EXPECT_EQ(a.document().store().selected()->text, "Textxy");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.document().store().selected()->text, "Text");
    EXPECT_EQ(part<FreeTextBox>(a, "text_box")->toPlainText(), "Text");
}

TEST_F(History, EveryCommandIsOneStepThatUndoesExactly)
{
    const auto picture = write_picture(dir, "p.png", 40, 20, "PNG");
    // One object of each kind that the cases below select, so id_of() finds one for every row.
    a.add_rectangle_object();
    a.add_qr_object();
    a.add_barcode_object();
    a.add_textfield();
    // Gives the id of the first object of the kind, or an empty string if there is none.
    const auto id_of = [&](ObjectKind type) {
        for (const auto& o : a.document().store().objects())
            if (o.is(type)) return o.id;
        return std::string();
    };
    // A row runs `command` with an object of `kind` selected and expects exactly one new step
    // named `step`.
    struct Case {
        const char* name;
        const char* step;  // its name in the history
        ObjectKind kind;  // the object selected first
        std::function<void()> command;
    };
    const std::vector<Case> cases = {
        {"text larger", "Schriftgröße ändern", ObjectType::TEXT, [&] { click(a, "btn_font_larger"); }},
        {"text bold", "Fett", ObjectType::TEXT, [&] { click(a, "btn_bold"); }},
        {"text align", "Textausrichtung ändern", ObjectType::TEXT, [&] { click(a, "btn_align_center"); }},
        {"text gap", "Zeilenabstand ändern", ObjectType::TEXT, [&] { click(a, "btn_gap_smaller"); }},
        {"text font entry", "Schriftgröße ändern", ObjectType::TEXT,
         [&] {
             // Setting the text does not stand for a commit by itself; the signal emitted by hand
             // takes the place of the user confirming the entry.
             part<NumberEntry>(a, "free_font_entry")->setText("40");
             emit part<NumberEntry>(a, "free_font_entry")->apply_requested();
         }},
        {"text typed", "Text ändern", ObjectType::TEXT,
         [&] {
             // The text is replaced in one go, then the key signal is emitted by hand so that the
             // window takes the new text over.
             part<FreeTextBox>(a, "text_box")->setPlainText("Neu");
             emit part<FreeTextBox>(a, "text_box")->key_released();
         }},
        {"text colour", "Textfarbe ändern", ObjectType::TEXT, [&] { click(a, "btn_text_color"); }},
        {"text font", "Schriftart ändern", ObjectType::TEXT, [&] { click(a, "btn_font_family"); }},
        {"text turned", "Drehen", ObjectType::TEXT, [&] { click(a, "btn_free_rotate_right"); }},
        {"rect fill", "Füllung ändern", ObjectType::RECT, [&] { click(a, "btn_rect_fill"); }},
        {"rect stroke entry", "Rahmenbreite ändern", ObjectType::RECT,
         [&] {
             part<NumberEntry>(a, "rect_stroke_entry")->setText("5");
             emit part<NumberEntry>(a, "rect_stroke_entry")->apply_requested();
         }},
        {"rect outline", "Rahmenfarbe ändern", ObjectType::RECT, [&] { click(a, "btn_rect_stroke"); }},
        {"rect rotation entry", "Drehen", ObjectType::RECT,
         [&] {
             part<NumberEntry>(a, "common_rotation_entry")->setText("30");
             emit part<NumberEntry>(a, "common_rotation_entry")->apply_requested();
         }},
        {"rect right", "Ausrichten", ObjectType::RECT, [&] { click(a, "btn_align_right_main"); }},
        {"rect centre", "Ausrichten", ObjectType::RECT, [&] { click(a, "btn_valign_middle_main"); }},
        {"rect to the front", "Ganz nach vorne", ObjectType::RECT, [&] { click(a, "btn_layer_front_main"); }},
        {"qr content", "Inhalt ändern", ObjectType::QR,
         [&] {
             part<ContentEntry>(a, "qr_content_entry")->setText("hallo");
             emit part<ContentEntry>(a, "qr_content_entry")->apply_requested();
         }},
        {"qr invert", "Invertieren", ObjectType::QR, [&] { click(a, "btn_qr_invert"); }},
        {"qr background", "Hintergrund ändern", ObjectType::QR, [&] { click(a, "btn_qr_background"); }},
        {"barcode type", "Barcode-Typ ändern", ObjectType::BARCODE,
         [&] {
             // Qt emits activated() only for a choice made by the user, so it is emitted here by
             // hand. Looking the index up by its text keeps the case independent of the order in
             // the menu.
             auto* menu = part<QComboBox>(a, "barcode_type_menu");
             emit menu->activated(menu->findText("ean8"));
         }},
        {"barcode text", "Klartext ein/aus", ObjectType::BARCODE, [&] { click(a, "btn_barcode_show_text"); }},
        {"barcode size", "Textgröße ändern", ObjectType::BARCODE, [&] { click(a, "btn_barcode_font_larger"); }},
        {"delete", "Löschen", ObjectType::BARCODE, [&] { a.delete_selected_object(); }},
        {"duplicate", "Duplizieren", ObjectType::QR, [&] { click(a, "btn_duplicate_object"); }},
        {"new text", "Text einfügen", ObjectType::RECT, [&] { a.add_textfield(); }},
        {"picture import", "Bild einfügen", ObjectType::RECT,
         [&] {
             // The answer must be in place before load_image() opens the file dialog.
             h.dialogs->file_answers = {QString::fromStdString(picture.string())};
             a.load_image();
         }},
    };
    using State = std::pair<std::vector<LayoutObject>, std::vector<std::string>>;
    // The stacking order is compared along with the objects, so a restack such as "Ganz nach
    // vorne" counts as a change too.
    const auto state = [&] { return State{a.document().store().objects(), a.document().store().object_order()}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting comes before the snapshot, since the undo is expected to bring back this very
        // selection, even after a command that deletes the object or inserts another.
        a.document().select(id_of(c.kind));
        const State before = state();
        const auto selected = a.document().store().selected_object_id();
        const QImage shown = a.preview().photo();

        c.command();
        const State changed = state();
        // A command that did nothing would add no step, and the undo below would then take back
        // something older.
        EXPECT_FALSE(changed == before);
        EXPECT_EQ(a.document().undo_name(), c.step);

        a.document().undo();
        EXPECT_TRUE(state() == before);
        EXPECT_EQ(a.document().store().selected_object_id(), selected);
        EXPECT_EQ(a.preview().photo(), shown);
        a.document().redo();
        EXPECT_TRUE(state() == changed);
        // Leaves the layout as it was before the command, so the next row starts from the same
        // four objects.
        a.document().undo();
    }
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(History, RefillsLeaveTheCursorAndTheOwnUndoOfWhatIsBeingTyped)
{
    a.add_qr_object();
    part<ContentEntry>(a, "qr_content_entry")->setFocus();
    part<ContentEntry>(a, "qr_content_entry")->setText("abcd");
    // With the cursor at 2 in "abcd" the X lands in the middle: "abXcd", cursor at 3. Refilling a
    // Qt line edit with setText() would move the cursor to the end and clear its undo history,
    // which the two checks after the content would show.
    part<ContentEntry>(a, "qr_content_entry")->setCursorPosition(2);
    type_key_text(part<ContentEntry>(a, "qr_content_entry"), "X");
    EXPECT_EQ(a.document().store().selected()->content, "abXcd");
    EXPECT_EQ(part<ContentEntry>(a, "qr_content_entry")->cursorPosition(), 3);
    EXPECT_TRUE(part<ContentEntry>(a, "qr_content_entry")->isUndoAvailable());

    a.add_textfield();
    part<FreeTextBox>(a, "text_box")->setFocus();
    // textCursor() returns a copy, so the moved cursor has to be set back on the box.
    QTextCursor cursor = part<FreeTextBox>(a, "text_box")->textCursor();
    cursor.setPosition(2);
    part<FreeTextBox>(a, "text_box")->setTextCursor(cursor);
    type_key_text(part<FreeTextBox>(a, "text_box"), "y");
    // Changes the object while the box is being typed in. The cursor must stay at 3 after "Teyxt",
    // so that the following z gives "Teyzxt" and not a letter at either end.
    click(a, "btn_font_larger");
    EXPECT_EQ(a.document().store().selected()->font_size, 34);
    EXPECT_EQ(part<FreeTextBox>(a, "text_box")->textCursor().position(), 3);
    EXPECT_TRUE(part<FreeTextBox>(a, "text_box")->document()->isUndoAvailable());
    type_key_text(part<FreeTextBox>(a, "text_box"), "z");
    EXPECT_EQ(a.document().store().selected()->text, "Teyzxt");
}

TEST_F(History, AfterReturnCtrlZInAnEntryUndoesTheDocumentStep)
{
    a.add_rectangle_object();
    auto* entry = part<NumberEntry>(a, "common_rotation_entry");
    entry->setFocus();
    // Each round replaces the whole text and commits it with Return, which makes two document
    // steps: 0 to 30 and 30 to 45.
    for (const char* value : {"30", "45"}) {
        entry->selectAll();
        QTest::keyClicks(entry, value);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    ASSERT_EQ(a.document().store().selected()->rotation, 45);
    // key() sends to the focused widget, so the test only means something if Return has left the
    // focus in the entry.
    ASSERT_TRUE(entry->hasFocus());
    // The entry has committed its typing, so the key goes on to the document: 45 becomes 30, then
    // 0, and the entry shows the value each time.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.document().store().selected()->rotation, 30);
    EXPECT_EQ(entry->text(), "30");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.document().store().selected()->rotation, 0);
    EXPECT_EQ(entry->text(), "0");
    EXPECT_TRUE(a.document().can_undo());  // the rectangle's creation is still there
}

TEST_F(History, ADragIsOneStep)
{
    a.add_rectangle_object();
    // Copied by value, because the drag changes the selected object.
    const LayoutObject start = *a.document().store().selected();
    const DrawnBox box = *a.preview().boxes().find(start.id);
    // The middle of the box, scaled from display pixels to the coordinates the canvas interaction
    // takes. A middle at (148, 64) would become (190, 82.5).
    const QPointF inside(((box.x1 + box.x2) / 2.0) * 380 / 296, ((box.y1 + box.y2) / 2.0) * 165 / 128);
    canvas_interaction(a).press(inside);
    // The four moves are measured from the press point, not from one another: 10, 20, 30 and 40 to
    // the right, each 5 down. The release is at the last of these points.
    for (int i = 1; i <= 4; ++i) canvas_interaction(a).move(inside + QPointF(10 * i, 5));
    canvas_interaction(a).release(inside + QPointF(40, 5));
    EXPECT_NE(a.document().store().selected()->x, start.x);

    // One undo goes straight back to the start despite the four moves; the second one already
    // takes back the insertion.
    a.document().undo();
    EXPECT_EQ(*a.document().store().selected(), start);
    a.document().undo();
    EXPECT_TRUE(a.document().store().empty());
}

TEST_F(History, TheUnsavedMarkerFollowsSaveAndUndo)
{
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt – Lumeva by Orvanto"));
    a.add_rectangle_object();
    EXPECT_TRUE(a.isWindowModified());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt* – Lumeva by Orvanto"));

    // The layout has no file yet, so saving asks for one and takes this answer.
    h.dialogs->file_answers = {path("a.lumeva")};
    ASSERT_TRUE(a.save_layout());
    EXPECT_FALSE(a.isWindowModified());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("a.lumeva – Lumeva by Orvanto"));
    click(a, "btn_nudge_right_main");
    EXPECT_TRUE(a.isWindowModified());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("a.lumeva* – Lumeva by Orvanto"));
    // Undoing the only change since the save arrives at the saved state again, so the marker goes
    // out without another save.
    a.document().undo();
    EXPECT_FALSE(a.isWindowModified());
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("a.lumeva – Lumeva by Orvanto"));
}

TEST_F(History, CloseAsksOnlyWithUnsavedChangesAndAbbrechenKeepsTheWindow)
{
    // Nothing unsaved: no question.
    ASSERT_TRUE(a.close());
    EXPECT_TRUE(h.dialogs->calls.empty());
    a.show();

    a.add_rectangle_object();
    struct Case {
        const char* name;
        SaveChoice answer;
        std::optional<QString> save_path;  // the save dialog's answer, when asked
        bool closes;
    };
    // The window closes only once the changes are saved or given up. Choosing to save but
    // cancelling the file dialog counts as not saved, so it stays open.
    const std::vector<Case> cases = {
        {"Abbrechen", SaveChoice::Cancel, std::nullopt, false},
        {"Speichern, file dialog cancelled", SaveChoice::Save, std::nullopt, false},
        {"Speichern", SaveChoice::Save, path("closed.lumeva"), true},
        {"Verwerfen", SaveChoice::Discard, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.show();
        click(a, "btn_nudge_right_main");  // unsaved again
        // Only the questions of this row may be counted below.
        h.dialogs->calls.clear();
        h.dialogs->save_answers = {c.answer};
        if (c.answer == SaveChoice::Save) h.dialogs->file_answers = {c.save_path};
        EXPECT_EQ(a.close(), c.closes);
        EXPECT_EQ(a.isVisible(), !c.closes);
        const auto asked = h.dialogs->of_kind("save_question");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, QString::fromUtf8("Änderungen speichern?"));
        if (c.save_path && c.closes) {
            EXPECT_TRUE(QFile::exists(*c.save_path));
        }
    }

    // Ctrl+Q quits the same way.
    a.show();
    a.activateWindow();
    // Becoming active is asynchronous, and until then there may be no focused widget and no
    // shortcut that fires.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    click(a, "btn_nudge_right_main");
    h.dialogs->calls.clear();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(h.dialogs->of_kind("save_question").size(), 1u);
}

TEST_F(History, NewAndLoadWithUnsavedChangesAskTheThreeWayQuestion)
{
    a.add_rectangle_object();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    a.new_layout();
    a.load_layout();  // no answer left: Abbrechen
    EXPECT_EQ(a.document().store().size(), 1u);
    // Neither the plain question nor the file dialog may appear: cancelling has to stop both
    // actions before anything else is asked.
    EXPECT_TRUE(h.dialogs->of_kind("question").empty());
    EXPECT_TRUE(h.dialogs->of_kind("open").empty());
    ASSERT_EQ(h.dialogs->of_kind("save_question").size(), 2u);
    EXPECT_EQ(h.dialogs->of_kind("save_question")[1].title, "Laden");

    h.dialogs->save_answers = {SaveChoice::Discard};
    a.new_layout();
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_FALSE(a.isWindowModified());
    EXPECT_FALSE(part<QPushButton>(a, "btn_undo")->isEnabled());  // a fresh history
}

TEST_F(History, AFailedLoadChangesNothing)
{
    // A layout that reads but cannot be composed: its objects are beyond the
    // composition's pixel budget. (One object that cannot be drawn opens.)
    make_layout_too_costly(a);
    h.dialogs->file_answers = {path("undrawable.lumeva")};
    ASSERT_TRUE(a.save_layout());
    QFile broken(path("broken.lumeva"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();

    h.dialogs->question_answers = {true};  // saved: the plain question
    // Starts from an empty layout; the file just saved stays on disk for the load further down.
    a.new_layout();
    ASSERT_TRUE(a.document().store().empty());
    a.add_rectangle_object();
    a.add_textfield();
    click(a, "btn_nudge_right_main");
    // Copies of the state, taken after the nudge, against which both failing loads are compared.
    const std::vector<LayoutObject> objects = a.document().store().objects();
    const auto selected = a.document().store().selected_object_id();
    const QImage picture = a.preview().photo();
    const DrawnBox box = *a.preview().boxes().find(*selected);

    for (const char* file : {"undrawable.lumeva", "broken.lumeva"}) {
        SCOPED_TRACE(file);
        h.dialogs->calls.clear();
        // The nudge is unsaved, so loading asks first. Discarding lets it go on to the file, and
        // even then the old layout must survive the failure.
        h.dialogs->save_answers = {SaveChoice::Discard};
        h.dialogs->file_answers = {path(file)};
        a.load_layout();
        ASSERT_EQ(h.dialogs->errors().size(), 1u);
        // Matches the part after the file name and before the cause, so the same check fits both
        // files.
        EXPECT_TRUE(h.dialogs->errors()[0].contains(QString::fromUtf8("“ konnte nicht geladen werden: ")));
        EXPECT_EQ(a.document().store().objects(), objects);
        EXPECT_EQ(a.document().store().selected_object_id(), selected);
        EXPECT_EQ(a.preview().photo(), picture);
        EXPECT_EQ(a.preview().boxes().find(*selected)->x1, box.x1);
        EXPECT_FALSE(part<QWidget>(a, "text_only_frame")->isHidden());
        EXPECT_TRUE(a.isWindowModified());
        // The history is the old one: the nudge undoes.
        a.document().undo();
        // The text was added last and is the one nudged, so it is objects.back(). The nudge added
        // 1, and undoing it gives its x less 1.
        EXPECT_EQ(a.document().store().selected()->x, *objects.back().x - 1);
        // Puts the nudge back, so the second file meets the same state as the first.
        a.document().redo();
    }
}

TEST_F(History, OpeningAFileAtStartShowsItUnmodified)
{
    a.add_rectangle_object();
    a.add_textfield();
    h.dialogs->file_answers = {path("start.lumeva")};
    ASSERT_TRUE(a.save_layout());

    // A second application instance, which shares only the saved file with the window above.
    Harness fresh;
    ASSERT_TRUE(fresh.app->open_layout_file(path("start.lumeva").toStdString()));
    EXPECT_EQ(fresh.app->document().store().size(), 2u);
    EXPECT_EQ(fresh.app->preview().boxes().size(), 2u);
    EXPECT_FALSE(fresh.app->isWindowModified());
    // Opening leaves no step to undo, so the user cannot go back to the empty layout from before
    // the file.
    EXPECT_FALSE(part<QPushButton>(*fresh.app, "btn_undo")->isEnabled());
    EXPECT_EQ(fresh.app->document().path(), path("start.lumeva").toStdString());

    Harness failing;
    // A file that does not exist is reported by the return value and by one error dialog, and the
    // document stays empty.
    EXPECT_FALSE(failing.app->open_layout_file(path("missing.lumeva").toStdString()));
    EXPECT_EQ(failing.dialogs->errors().size(), 1u);
    EXPECT_TRUE(failing.app->document().store().empty());
}

}  // namespace
}  // namespace lumeva::test
