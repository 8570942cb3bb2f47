// SPDX-License-Identifier: GPL-3.0-or-later
// Creating, duplicating and deleting objects, and the keyboard shortcuts.
#include "app_fixture.h"

#include "app/entries.h"
#include "model/base64.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace lumeva::test {
namespace {

// A shown, active window, so that focus and keys behave as for a user.
struct ActiveHarness : Harness {
    using Harness::Harness;
    // Qt gives keyboard focus to widgets of the active window, so without this wait setFocus and
    // the key clicks would depend on the window system's timing. The check is an EXPECT because
    // the fatal ASSERT macros return from the function, which a constructor does not allow.
    ActiveHarness() : Harness()
    {
        app->show();
        app->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // As for a user, the focused widget gets the key first, so a test decides by setFocus
        // whether an entry or the window handles it. Without a focused widget the window gets it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : app.get();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
};

// An unset coordinate reads as -1. The object must exist, since the pointer is not checked.
std::pair<double, double> pos(const LayoutObject* o)
{
    return {o->x.value_or(-1), o->y.value_or(-1)};
}

TEST(Create, TextBlocksStepByTenAndTheOffsetFollowsTheCount)
{
    Harness h;
    App& a = *h.app;
    a.add_textfield();
    a.add_textfield();
    a.add_textfield();
    const auto& order = a.document().store().object_order();
    ASSERT_EQ(order.size(), 3u);
    // The order runs from front to back, so the last id is the text made first. The positions (30,
    // 12), (40, 22) and (50, 32) belong to the first, second and third text.
    EXPECT_EQ(pos(a.document().store().get_object(order[2])), std::make_pair(30.0, 12.0));
    EXPECT_EQ(pos(a.document().store().get_object(order[1])), std::make_pair(40.0, 22.0));
    EXPECT_EQ(pos(a.document().store().get_object(order[0])), std::make_pair(50.0, 32.0));
    a.delete_selected_object();
    a.delete_selected_object();
    // Two of three texts are gone, so the new one counts as the second and gets 30 + 10 and 12 +
    // 10. The offset follows the texts present and not the number ever created.
    a.add_textfield();
    EXPECT_EQ(pos(a.document().store().selected()), std::make_pair(40.0, 22.0));

    const LayoutObject* t = a.document().store().selected();
    EXPECT_EQ(t->text, "Text");
    EXPECT_EQ(t->font_size, 33);
    EXPECT_EQ(t->line_spacing, 8);
    EXPECT_EQ(t->font_family, FontFamily::sans);
    EXPECT_EQ(t->align, TextAlign::left);
    EXPECT_EQ(t->text_color, TextColour::black);
    EXPECT_EQ(t->background, Colour::transparent);
    EXPECT_EQ(t->width, 90);
    EXPECT_EQ(t->height, 60);
}

TEST(Create, EveryKindIsFrontMostSelectedWithItsPanel)
{
    Harness h;
    App& a = *h.app;
    struct Case {
        void (App::*add)();
        ObjectKind type;
        const char* frame;
        double x, y, w, ht;
    };
    // All four kinds go into the same document. The text comes last and still gets (30, 12), so
    // the three objects of other kinds do not add to its offset.
    const std::vector<Case> cases = {
        {&App::add_rectangle_object, ObjectType::RECT, "rect_only_frame", 60, 20, 120, 60},
        {&App::add_qr_object, ObjectType::QR, "qr_only_frame", 48, 16, 70, 70},
        {&App::add_barcode_object, ObjectType::BARCODE, "barcode_only_frame", 24, 20, 140, 80},
        {&App::add_textfield, ObjectType::TEXT, "text_only_frame", 30, 12, 90, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kind_word(c.type)));
        (a.*c.add)();
        const LayoutObject* o = a.document().store().selected();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, c.type);
        // Each new object goes to the front of the order, so later ones push the earlier ones back
        // by one place.
        EXPECT_EQ(a.document().store().object_order().front(), o->id);
        EXPECT_EQ(pos(o), std::make_pair(c.x, c.y));
        EXPECT_EQ(o->width, c.w);
        EXPECT_EQ(o->height, c.ht);
        EXPECT_EQ(o->rotation, 0.0);
        EXPECT_FALSE(part<QWidget>(a, "editor_area")->isHidden());
        EXPECT_FALSE(part<QWidget>(a, c.frame)->isHidden());
        // The text panel stands without the frame the other kinds share, so that frame must be
        // hidden for text and shown for the rest.
        EXPECT_EQ(part<QWidget>(a, "common_frame")->isHidden(), c.type == ObjectType::TEXT);
    }
    // After four additions the rectangle, made first, is the last in the order at index 3, the QR
    // code is at 2 and the barcode at 1. Reordering the cases changes these indices.
    const LayoutObject* rect = a.document().store().get_object(a.document().store().object_order()[3]);
    EXPECT_EQ(rect->fill, Colour::black);
    EXPECT_EQ(rect->stroke, Colour::transparent);
    EXPECT_EQ(rect->stroke_width, 2);
    const LayoutObject* qr = a.document().store().get_object(a.document().store().object_order()[2]);
    EXPECT_EQ(qr->content, "https://");
    EXPECT_EQ(qr->background, Colour::white);
    const LayoutObject* bc = a.document().store().get_object(a.document().store().object_order()[1]);
    EXPECT_EQ(bc->content, "123456789012");
    EXPECT_EQ(bc->barcode_type, BarcodeType::code128);
    EXPECT_EQ(bc->show_text, true);
    EXPECT_EQ(bc->text_size, 19);
    // The rectangle drew and has its box.
    EXPECT_NE(a.preview().boxes().find(rect->id), nullptr);
    // None of the four kinds may open a dialog or report an error.
    EXPECT_TRUE(h.dialogs->calls.empty());
}

TEST(Create, MissingEncodersShowNotInstalledAndAddNothing)
{
    // Everything starts as available and the two encoders are then switched off, so the errors can
    // come from nothing else.
    Facilities f = Harness::all_facilities();
    f.qr_encoder = false;
    f.barcode_encoder = false;
    Harness h(f);
    h.app->add_qr_object();
    h.app->add_barcode_object();
    EXPECT_TRUE(h.app->document().store().empty());
    const auto errors = h.dialogs->errors();
    // Each attempt reports its own error, in the order of the calls, and the texts tell which
    // encoder is missing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].contains("QR") && errors[0].contains("nicht installiert"));
    EXPECT_TRUE(errors[1].contains("Barcode") && errors[1].contains("nicht installiert"));
}

TEST(Create, PicturesFitTheDisplayWithoutEnlarging)
{
    QTemporaryDir dir;
    struct Case {
        int w, h, ew, eh, ex, ey;
    };
    // Large pictures shrink by the tighter side and are then centred on 296 × 128. For 600 × 400
    // the factor is 128 / 400 = 0.32, giving 192 × 128 at x = (296 - 192) / 2 = 52. The 100 × 50
    // picture keeps its size. For 5 × 256 the width 2.5 becomes 2, and for 297 × 10 the height
    // 9.97 becomes 10, so neither side vanishes.
    const std::vector<Case> cases = {
        {600, 400, 192, 128, 52, 0},
        {100, 50, 100, 50, 98, 39},
        {5, 256, 2, 128, 147, 0},
        {297, 10, 296, 10, 0, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // A new window for each picture, so the object is the first in its layout and no earlier
        // errors or answers remain.
        Harness h;
        const auto file = write_picture(dir, QString("p%1x%2.png").arg(c.w).arg(c.h), c.w, c.h);
        h.dialogs->file_answers.push_back(QString::fromStdString(file.string()));
        h.app->load_image();
        ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
        const LayoutObject* o = h.app->document().store().selected();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, ObjectType::IMAGE);
        EXPECT_EQ(o->width, c.ew);
        EXPECT_EQ(o->height, c.eh);
        EXPECT_EQ(pos(o), std::make_pair(double(c.ex), double(c.ey)));
        ASSERT_TRUE(o->image_bytes);
        EXPECT_EQ(o->background, Colour::transparent);
        EXPECT_FALSE(part<QWidget>(*h.app, "image_only_frame")->isHidden());
    }
}

TEST(Create, PictureDialogAndItsFailures)
{
    QTemporaryDir dir;
    Harness h;
    // No file answer is queued, so the dialog counts as cancelled: it is recorded, but no error
    // appears and nothing is added.
    h.app->load_image();  // cancelled
    ASSERT_EQ(h.dialogs->calls.size(), 1u);
    const auto& call = h.dialogs->calls[0];
    EXPECT_EQ(call.title, "Bild auswählen");
    const std::vector<FileFilter> filters = {{"Bilder", {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.webp", "*.ico", "*.svg"}},
                                             {"Alle Dateien", {"*.*"}}};
    EXPECT_EQ(call.filters, filters);
    EXPECT_TRUE(h.app->document().store().empty());

    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no picture");
    junk.close();
    // Both paths are queued before the two loads, and each load takes one. The first file exists
    // but holds no picture, the second does not exist.
    h.dialogs->file_answers.push_back(dir.filePath("junk.png"));
    h.dialogs->file_answers.push_back(dir.filePath("missing.png"));
    h.app->load_image();
    h.app->load_image();
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors) EXPECT_TRUE(e.startsWith("Bild konnte nicht geladen werden: ")) << e.toStdString();
    // The message for the missing file must be longer than its fixed beginning, so the user also
    // gets a reason.
    EXPECT_GT(errors[1].size(), QString("Bild konnte nicht geladen werden: ").size());
    EXPECT_TRUE(h.app->document().store().empty());

    // A header that claims 100000 × 100000 pixels, and a real picture cut off
    // after its header: both are refused at once instead of failing every preview.
    const unsigned char huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0, 0x27, 0x30, 0x9C, 0x9F,
                                  0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0, 0, 0};
    QFile huge_file(dir.filePath("huge.png"));
    ASSERT_TRUE(huge_file.open(QIODevice::WriteOnly));
    huge_file.write(reinterpret_cast<const char*>(huge), sizeof huge);
    huge_file.close();
    const auto cut = write_picture(dir, "cut.png", 200, 100);
    // A PNG's signature and header chunk take 33 bytes, so 40 bytes leave the size readable while
    // the pixels are missing. Reading the header alone would accept this file.
    std::filesystem::resize_file(cut, 40);
    h.dialogs->file_answers.push_back(dir.filePath("huge.png"));
    h.dialogs->file_answers.push_back(QString::fromStdString(cut.string()));
    h.app->load_image();
    h.app->load_image();
    const auto more = h.dialogs->errors();
    // The list still holds the two errors from before, so the new ones are at index 2 and 3.
    ASSERT_EQ(more.size(), 4u);
    EXPECT_TRUE(more[2].contains("zu groß")) << more[2].toStdString();
    EXPECT_TRUE(more[3].startsWith("Bild konnte nicht geladen werden: ")) << more[3].toStdString();
    EXPECT_TRUE(h.app->document().store().empty());
}

TEST(Create, DuplicateLiesDirectlyInFrontOfItsSourceAndMovesEight)
{
    ActiveHarness h;
    App& a = *h.app;
    a.add_rectangle_object();
    // The id is copied as a string, since later additions change the order and the selection.
    const std::string back = a.document().store().selected_object_id().value();
    // The rotation is changed from its default of 0 so that the test can tell a true copy from a
    // new rectangle.
    change_selected(a, [&](LayoutObject& o) { o.rotation = 30; });
    a.add_rectangle_object();
    const std::string front = a.document().store().selected_object_id().value();

    // The back-most object: its copy goes directly in front of it, behind the rest.
    select_object(a.document(), back);
    click(a, "btn_duplicate_object");
    const std::string copy = a.document().store().selected_object_id().value();
    // The copy stands between the two, directly in front of its source. A new object would have
    // gone to the very front.
    EXPECT_EQ(a.document().store().object_order(), (std::vector<std::string>{front, copy, back}));
    const LayoutObject* c = a.document().store().get_object(copy);
    // The source lies at (60, 20), and a copy moves by 8 both ways, not by the 10 of a paste.
    EXPECT_EQ(pos(c), std::make_pair(68.0, 28.0));
    EXPECT_EQ(c->rotation, 30);
    const DrawnBox* src_box = a.preview().boxes().find(back);
    const DrawnBox* copy_box = a.preview().boxes().find(copy);
    ASSERT_TRUE(src_box && copy_box);
    // The rectangles are turned by 30 degrees, so their drawn boxes do not start at x and y. The
    // two boxes are compared with each other, which holds for any rotation.
    EXPECT_EQ(copy_box->x1, src_box->x1 + 8);
    EXPECT_EQ(copy_box->y1, src_box->y1 + 8);

    // Ctrl+D and Ctrl+Shift+D on the window; the front-most copy becomes front-most.
    select_object(a.document(), front);
    h.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(a.document().store().object_order().size(), 4u);
    // Here the source was at the very front, so directly in front of it is the front of the whole
    // order. The copy is also the new selection.
    EXPECT_EQ(a.document().store().object_order().front(), a.document().store().selected_object_id().value());
    // With Shift the shortcut duplicates as well, so the count goes from four to five.
    h.key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(a.document().store().object_order().size(), 5u);

    // Nothing selected: nothing added.
    h.key(Qt::Key_Escape);
    h.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(a.document().store().size(), 5u);
}

TEST(Create, DeleteSelectsTheFrontMostAndHidesTheEditorWhenEmpty)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();
    a.add_rectangle_object();
    a.add_rectangle_object();
    // A copy and not a reference, because the deletions below change the store's own list while
    // these ids are still compared.
    const auto order = a.document().store().object_order();
    select_object(a.document(), order[1]);
    a.delete_selected_object();
    // The middle object was deleted, and the selection goes to the front-most one left, not to the
    // neighbour behind it.
    EXPECT_EQ(a.document().store().selected_object_id(), order[0]);
    EXPECT_EQ(a.document().store().object_order(), (std::vector<std::string>{order[0], order[2]}));
    // The selection moves on after each deletion, so repeated calls empty the layout without
    // selecting anything in between.
    a.delete_selected_object();
    a.delete_selected_object();
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_FALSE(a.document().store().selected_object_id());
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_TRUE(a.preview().boxes().empty());
    // At 1.3 preview pixels per display pixel this point is near display (146, 61), inside the
    // area 60..180 × 20..80 that the rectangles filled with black. White shows that the preview
    // was drawn again after the last deletion.
    EXPECT_EQ(a.preview().photo().pixel(190, 80), qRgb(255, 255, 255));
    a.delete_selected_object();  // nothing selected: nothing happens
}

TEST(Create, ShortcutsActOnTheWindowButNotInsideEntries)
{
    ActiveHarness h;
    App& a = *h.app;
    a.add_rectangle_object();
    a.add_textfield();
    const std::string text_id = a.document().store().selected_object_id().value();

    // Focus in the font size entry: Delete and BackSpace edit the entry, arrows
    // move its cursor, the duplicate button does nothing.
    part<NumberEntry>(a, "free_font_entry")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), part<NumberEntry>(a, "free_font_entry"));
    part<NumberEntry>(a, "free_font_entry")->setText("33");
    // The cursor goes to the end without marking the text, so Backspace removes just the last 3
    // and leaves one.
    part<NumberEntry>(a, "free_font_entry")->end(false);
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), "3");
    // The cursor moves in front of the remaining 3 so that Delete has something to remove. The
    // same keys on the window would move or delete the text object.
    h.key(Qt::Key_Left);
    h.key(Qt::Key_Delete);
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), "");
    EXPECT_EQ(a.document().store().size(), 2u);
    // The Left key reached the entry alone, so the text object is still at its starting place.
    EXPECT_EQ(pos(a.document().store().selected()), std::make_pair(30.0, 12.0));
    // A real mouse click is used, so the test also covers what the click does to the focus. The
    // entry keeps it, and the duplication is held back for that reason.
    QTest::mouseClick(part<QPushButton>(a, "btn_duplicate_object"), Qt::LeftButton);
    EXPECT_EQ(a.document().store().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), part<NumberEntry>(a, "free_font_entry"));  // a click takes no focus

    // The reader combo box blocks them as well.
    part<QComboBox>(a, "reader_combo")->setFocus();
    h.key(Qt::Key_Delete);
    EXPECT_EQ(a.document().store().size(), 2u);

    // On the window: arrows nudge, BackSpace deletes.
    a.setFocus();
    h.key(Qt::Key_Right);
    h.key(Qt::Key_Down);
    h.key(Qt::Key_Down);
    // One step right and two down, each of one display pixel, take (30, 12) to (31, 14).
    EXPECT_EQ(pos(a.document().store().get_object(text_id)), std::make_pair(31.0, 14.0));
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(a.document().store().get_object(text_id), nullptr);
    // With the text gone, the rectangle is the front-most object left and becomes the selection.
    EXPECT_EQ(a.document().store().selected()->type, ObjectType::RECT);

    // The toolbar's delete button works even while an entry has the focus.
    part<NumberEntry>(a, "common_rotation_entry")->setFocus();
    // The focus has to be confirmed first, or the deletion below would not show that the button
    // works from inside an entry.
    ASSERT_EQ(QApplication::focusWidget(), part<NumberEntry>(a, "common_rotation_entry"));
    QTest::mouseClick(part<QPushButton>(a, "btn_delete_object"), Qt::LeftButton);
    EXPECT_TRUE(a.document().store().empty());
}

TEST(Create, EscapeDropsTheSelectionAndArrowsWithoutSelectionDoNothing)
{
    ActiveHarness h;
    App& a = *h.app;
    a.add_textfield();
    // The box is filled so that there is something to clear; the focus then goes to the window,
    // where Escape drops the selection.
    part<FreeTextBox>(a, "text_box")->setPlainText("abc");
    a.setFocus();
    h.key(Qt::Key_Escape);
    EXPECT_FALSE(a.document().store().selected_object_id());
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    // The panel's entries are emptied as well as hidden, so no values of the dropped object remain
    // in them.
    EXPECT_TRUE(part<FreeTextBox>(a, "text_box")->toPlainText().isEmpty());
    EXPECT_TRUE(part<NumberEntry>(a, "common_rotation_entry")->text().isEmpty());
    // Nothing is selected any more, so the object is found through the order. Its position before
    // the arrow keys is the measure for afterwards.
    const auto before = pos(a.document().store().get_object(a.document().store().object_order()[0]));
    h.key(Qt::Key_Right);
    h.key(Qt::Key_Left);
    EXPECT_EQ(pos(a.document().store().get_object(a.document().store().object_order()[0])), before);
    h.key(Qt::Key_Escape);  // already nothing selected
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
}

TEST(Create, CreationTakesTheFocusAndDropsAPendingEntry)
{
    ActiveHarness h;
    App& a = *h.app;
    a.add_textfield();
    const std::string first = a.document().store().selected_object_id().value();
    part<NumberEntry>(a, "free_font_entry")->setFocus();
    part<NumberEntry>(a, "free_font_entry")->setText("99");  // typed, not applied
    a.add_textfield();
    // The typed 99 must reach neither object: the first keeps its 33 and the new one starts with
    // the default of 33. Applying the entry when the focus leaves it would have changed the first.
    EXPECT_EQ(a.document().store().get_object(first)->font_size, 33);
    EXPECT_EQ(a.document().store().selected()->font_size, 33);
    // The entry shows the new object's value, so the unfinished 99 cannot be applied to it later
    // by accident.
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), "33");
    // A new text takes the typing in its text box; other kinds leave the focus on the window.
    EXPECT_EQ(QApplication::focusWidget(), part<FreeTextBox>(a, "text_box"));
    a.add_rectangle_object();
    // The cast gives both sides of the comparison the same pointer type.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&a));
}

}  // namespace
}  // namespace lumeva::test
